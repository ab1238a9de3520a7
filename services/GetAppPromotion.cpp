// Icons are fetched for every element, installed apps included, so the views never wait on
// the network for a picture the catalogue has seen.
#include "services/GetAppPromotion.h"

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/InstalledAppCheck.h"
#include "platform/JsonText.h"
#include "platform/Log.h"
#include "platform/RealtimeDatabase.h"
#include "platform/WebLoader.h"
#include "shell/DataManager.h"

namespace fs = std::filesystem;

void GetAppPromotion::GetAppDataFromCache() {
    std::string cached = DataManager::AppPromotionData();
    if (!cached.empty()) ConvertDataToAppData(cached);
}

void GetAppPromotion::GetFromServer() {
    RealtimeDatabase* database = engine().services.database;
    if (!database) return;
    Ref<GetAppPromotion> self(this);
    database->RootReference().AddValueChanged(
        [self](const DatabaseReference& sender, const ValueChangedEventArgs& args) {
            if (self) self->HandleValueChanged(sender, args);
        });
}

void GetAppPromotion::HandleValueChanged(const DatabaseReference&,
                                         const ValueChangedEventArgs& args) {
    Log& log = engine().log;
    if (args.databaseError) {
        log.Write("Error: " + args.databaseError->Message);
        return;
    }
    const std::string& text = args.Snapshot.GetRawJsonValue();
    log.Write(text);
    if (text.empty()) return;
    DataManager::AppPromotionData(text);
    ConvertDataToAppData(text);
}

bool GetAppPromotion::ConvertDataToAppData(const std::string& data) {
    if (data.empty()) return true;
    Log& log = engine().log;
    log.Write(data);
    std::string error;
    auto parsed = ParseJson(data, error);
    if (!parsed || !parsed->is_array()) {
        log.Write("Promotion catalogue is not a list" + (error.empty() ? "" : " (" + error + ")") +
                  "; catalogue emptied");
        listAppData.clear();
        return true;
    }
    return GetAppData(*parsed);
}

bool GetAppPromotion::GetAppData(const nlohmann::json& listobject) {
    listAppData.clear();
    if (!listobject.is_array()) return true;
    for (size_t i = 0; i < listobject.size(); ++i) {
        AppPromotionData record;
        std::string error;
        if (!ReadAppPromotionData(listobject[i], record, error)) {
            engine().log.Write("Error: promotion catalogue element " + std::to_string(i) + ": " +
                               error + "; conversion stopped");
            return false;
        }
        if (!IsAppInstalled(record.package)) listAppData.push_back(record);
        StartSequence(IEDownloadImage(record.image, record.id));
    }
    return true;
}

bool GetAppPromotion::IsAppInstalled(const std::string& bundleID) {
    Log& log = engine().log;
    log.Write(" ********LaunchOtherApp ");
    InstalledAppCheck* check = engine().services.installedApps;
    if (!check) return false;
    try {
        return check->IsInstalled(bundleID);
    } catch (const std::exception& e) {
        log.Write(std::string("exception") + e.what());
        return false;
    }
}

Sequence GetAppPromotion::IEDownloadImage(std::string url, std::string id) {
    Engine& e = engine();
    e.log.Write(AddressForLog(url));
    WebLoader* web = e.services.web;
    if (!web || !IsWebAddress(url)) co_return;
    auto request = web->GetTexture(url);
    co_await WaitForDownload(*request);
    if (!request->error().empty() || !request->texture() || !IsPlainName(id)) co_return;
    const fs::path& dataPath = e.services.persistentDataPath;
    if (dataPath.empty()) co_return;
    e.log.Write("Download done: " + id);
    fs::path folder = dataPath / "Apps";
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::vector<uint8_t> png = web->EncodePng(*request->texture());
    std::string error;
    if (png.empty()) {
        e.log.Write("Icon " + id + " cannot be encoded as PNG");
    } else if (!WriteFileAtomically(
                   folder / (id + ".png"),
                   std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                   error)) {
        e.log.Write("Icon " + id + " not cached: " + error);
    }
}
