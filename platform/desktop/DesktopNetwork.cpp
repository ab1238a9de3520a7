// The remote configuration keeps real time for its cache expiration, since it must hold across
// launches; analytics lines take the engine's wall clock like the rest of the app.
#include "platform/desktop/DesktopNetwork.h"

#include <algorithm>
#include <chrono>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

int64_t SystemNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

DesktopNetwork::DesktopNetwork(const std::string& remoteConfigUrl, const std::string& databaseUrl,
                               const std::filesystem::path& dataDir, Engine& engine, Starter start)
    : remoteConfig(remoteConfigUrl, dataDir / "remote_config.json",
                   dataDir / "remote_config_active.json", web_, engine.log, SystemNowMs),
      analytics(dataDir / "analytics.jsonl", engine.log,
                [&engine] { return engine.wallClockMs(); }),
      installedApps(DesktopEntryAppCheck::DataDirsFromEnvironment()),
      engine_(engine),
      start_(std::move(start)) {
    Services& s = engine.services;
    s.persistentDataPath = dataDir;
    s.web = &web_;
    s.remoteConfig = &remoteConfig;
    // With no address the database stays the null one, which never starts the network.
    if (!databaseUrl.empty()) s.database = &database_;
    s.analytics = &analytics;
    s.installedApps = &installedApps;
    // The engine keeps both callbacks after the bundle is gone, so they hold a weak pointer and
    // test it before touching any member through `this`.
    std::weak_ptr<char> alive = alive_;
    engine.AddPump(
        [this, alive] {
            if (alive.expired()) return;
            if (network_) network_->Pump();
            remoteConfig.Pump();
        },
        [this, alive] {
            if (alive.expired()) return Behaviour::kNothingDue;
            double network = network_ ? network_->SecondsUntilDue() : Behaviour::kNothingDue;
            return std::min(network, remoteConfig.SecondsUntilDue());
        });
}

DesktopNetwork::~DesktopNetwork() {
    Services& s = engine_.services;
    // A pointer is cleared only while it is still this bundle's own, so a service put in its place
    // by other code stays.
    if (s.web == &web_) s.web = nullptr;
    if (s.remoteConfig == &remoteConfig) s.remoteConfig = nullptr;
    if (s.database == &database_) s.database = nullptr;
    if (s.analytics == &analytics) s.analytics = nullptr;
    if (s.installedApps == &installedApps) s.installedApps = nullptr;
}

NetworkServices* DesktopNetwork::Network() {
    // A failed start leaves `network_` null, so the error text is what tells "tried and failed"
    // from "not tried yet".
    if (network_ || !startError_.empty()) return network_.get();
    std::string error;
    network_ = start_(error);
    if (!network_) {
        // The text must not be empty after a failure, or the test at the top would run the starter
        // again on each request.
        startError_ = error.empty() ? "failed" : error;
        engine_.log.Write("The network couldn't start: " + startError_);
    }
    return network_.get();
}

std::shared_ptr<WebRequest> DesktopNetwork::LazyWeb::Get(const std::string& url) {
    NetworkServices* network = owner_.Network();
    // The caller gets a request object either way; without a network it has already failed, with
    // the start error as its reason.
    return network ? network->web().Get(url) : Failed(url, WebRequest::Kind::Bytes);
}

std::shared_ptr<WebRequest> DesktopNetwork::LazyWeb::GetTexture(const std::string& url) {
    NetworkServices* network = owner_.Network();
    return network ? network->web().GetTexture(url) : Failed(url, WebRequest::Kind::Picture);
}

std::shared_ptr<WebRequest> DesktopNetwork::LazyWeb::GetTextureAsPng(const std::string& url) {
    NetworkServices* network = owner_.Network();
    return network ? network->web().GetTextureAsPng(url) : Failed(url, WebRequest::Kind::Png);
}

std::shared_ptr<WebRequest> DesktopNetwork::LazyWeb::Failed(const std::string& url,
                                                            WebRequest::Kind kind) {
    auto request = std::make_shared<WebRequest>(url, kind);
    request->Fail("no network: " + owner_.startError_);
    return request;
}

void DesktopNetwork::LazyDatabase::AddValueChanged(Handler handler) {
    // Asking for the root reference starts nothing; adding a listener does, and the handler then
    // goes to the real database.
    if (NetworkServices* network = owner_.Network())
        network->database().RootReference().AddValueChanged(std::move(handler));
}
