// No defaults are registered with the client: every read names its own fallback.
#include "services/RemoteConfigController.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RemoteConfigClient.h"
#include "services/GetAppPromotion.h"
#include "shell/DataManager.h"

namespace {

RemoteConfigClient& Client() {
    return Engine::Current().services.remoteConfig.get();
}

bool IsPresent(const std::string& key) {
    auto keys = Client().Keys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The copy steps: they write the preference store and start the catalogue's downloads.
void CopyFetchedValues() {
    Log& log = Engine::Current().log;
    try {
        DataManager::ShowCross(RemoteConfigController::GetIntValue("ShowCross", 0));
        std::string s = RemoteConfigController::GetStringValue("AppPromotion", "");
        if (s.empty()) return;
        DataManager::AppPromotionData(s);
        if (!GetAppPromotion::Instance()->ConvertDataToAppData(s)) return;
        log.Write(s);
    } catch (const std::exception& e) {
        log.Write(std::string("Unhandled error in FetchData: ") + e.what());
    }
}

// So the copy steps wait for the completion step here, on the main thread.
Sequence CopyOnceCompleted(std::shared_ptr<std::atomic<bool>> completed) {
    // A named awaiter: g++ 12 destroys a co_await operand's temporaries twice.
    SequenceAwait wait = WaitUntil([flag = completed.get()] { return flag->load(); });
    co_await wait;
    CopyFetchedValues();
}

}  // namespace

void RemoteConfigController::FetchData() {
    auto completed = std::make_shared<std::atomic<bool>>(false);
    // The catalogue lives across scenes, so the copy survives a scene load.
    GetAppPromotion::Instance()->StartSequence(CopyOnceCompleted(completed));
    Client().FetchAsync(std::chrono::hours(1))->ContinueWith([completed](const FetchTask& task) {
        FetchCompleted(task);
        completed->store(true);
    });
}

void RemoteConfigController::FetchCompleted(const FetchTask& taskFetch) {
    RemoteConfigClient& client = Client();
    Log& log = Engine::Current().log;
    if (taskFetch.IsCompleted()) log.Write("<color=green>Fetch Completed</color>");
    if (client.lastFetchStatus() == LastFetchStatus::Success) {
        client.ActivateFetched();
        log.Write("Active");
    }
    for (const std::string& key : client.Keys())
        log.Write(key);
}

std::string RemoteConfigController::GetStringValue(const std::string& key,
                                                   const std::string& defaultValue) {
    if (IsPresent(key)) return Client().GetValue(key).StringValue;
    Engine::Current().log.Write("NO Key:" + key);
    return defaultValue;
}

int RemoteConfigController::GetIntValue(const std::string& key, int defaultValue) {
    if (!IsPresent(key)) return defaultValue;
    // Cut to 32 bits: the low half, as the integer view's consumers expect.
    return static_cast<int32_t>(static_cast<uint32_t>(Client().GetValue(key).LongValue));
}

float RemoteConfigController::GetIntValue(const std::string& key, float defaultValue) {
    if (!IsPresent(key)) return defaultValue;
    double value = Client().GetValue(key).DoubleValue;
    // Beyond float's range the narrowing is undefined; infinity is what it means.
    if (std::isfinite(value) && std::abs(value) > std::numeric_limits<float>::max())
        return value < 0 ? -std::numeric_limits<float>::infinity()
                         : std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}
