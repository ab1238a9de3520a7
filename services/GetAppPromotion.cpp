// Icons are fetched for every element, installed apps included, so the views never wait on
// the network for a picture the catalogue has seen. A catalogue comes from outside, so its
// length, its records and its icons are bounded before any of it costs a frame.
#include "services/GetAppPromotion.h"

#include <algorithm>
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

// Turns promotion catalogue text into the shared listAppData and stores the apps' icons on disk.
// Text comes from the saved copy or from a database event, and both paths end in
// ConvertDataToAppData, which parses it and hands the array to GetAppData. There the list is
// rebuilt from nothing, installed apps are left out, and icon downloads are started while the
// launch's share lasts. An icon is tied to its record only by the id in its file name, which is
// how the promotion views find it.
void GetAppPromotion::GetAppDataFromCache() {
    std::string cached = DataManager::AppPromotionData();
    if (!cached.empty()) ConvertDataToAppData(cached);
}

// The callback holds a Ref and tests it before the call, because value events go on arriving after
// this method has returned.
void GetAppPromotion::GetFromServer() {
    Ref<GetAppPromotion> self(this);
    engine().services.database->RootReference().AddValueChanged(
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
    // Comes before the log line, so a refused text is not written to the log in full either.
    if (IsTooLong(text)) return;  // neither cached nor converted
    log.Write(text);
    if (text.empty()) return;
    // Saved before the conversion, so the next read of the cache gets this text even if a
    // malformed element stops the conversion.
    DataManager::AppPromotionData(text);
    ConvertDataToAppData(text);
}

// Empty text returns true and leaves the list alone. Text that is not JSON, or is JSON but no
// array, such as {}, empties the list and also returns true.
bool GetAppPromotion::ConvertDataToAppData(const std::string& data) {
    if (data.empty()) return true;
    if (IsTooLong(data)) return false;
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

bool GetAppPromotion::IsTooLong(const std::string& text) {
    if (text.size() <= kMaxCatalogueBytes) return false;
    engine().log.Write("Promotion catalogue of " + std::to_string(text.size()) +
                       " bytes refused: more than " + std::to_string(kMaxCatalogueBytes));
    return true;
}

bool GetAppPromotion::GetAppData(const nlohmann::json& listobject) {
    listAppData.clear();
    if (!listobject.is_array()) return true;
    Log& log = engine().log;
    size_t count = std::min(listobject.size(), kMaxRecords);
    int iconsLeftOut = 0;
    bool ok = true;
    for (size_t i = 0; i < count; ++i) {
        AppPromotionData record;
        std::string error;
        if (!ReadAppPromotionData(listobject[i], record, error)) {
            log.Write("Error: promotion catalogue element " + std::to_string(i) + ": " + error +
                      "; conversion stopped");
            ok = false;
            break;
        }
        if (!IsAppInstalled(record.package)) listAppData.push_back(record);
        // The count runs over all conversions of the process and includes installed apps: 60
        // elements from the saved copy and then 60 from the database start 60 and 40 downloads,
        // and 20 are left out.
        if (iconsThisLaunch_ < kMaxIconsPerLaunch) {
            ++iconsThisLaunch_;
            StartSequence(IEDownloadImage(record.image, record.id));
        } else {
            ++iconsLeftOut;
        }
    }
    // A conversion stopped by a bad element has already logged its reason. Otherwise 120 elements
    // mean 100 read and 20 reported here.
    if (ok && listobject.size() > count)
        log.Write("Promotion catalogue: " + std::to_string(listobject.size() - count) +
                  " elements after the first " + std::to_string(kMaxRecords) + " left out");
    if (iconsLeftOut > 0)
        log.Write("Promotion icons: " + std::to_string(iconsLeftOut) + " not fetched, " +
                  std::to_string(kMaxIconsPerLaunch) + " a launch at most");
    return ok;
}

bool GetAppPromotion::IsAppInstalled(const std::string& bundleID) {
    Log& log = engine().log;
    log.Write(" ********LaunchOtherApp ");
    try {
        return engine().services.installedApps->IsInstalled(bundleID);
    } catch (const std::exception& e) {
        // A check that throws counts as not installed, so the app stays in the catalogue.
        log.Write(std::string("exception") + e.what());
        return false;
    }
}

// Takes both strings by value: the sequence goes on after GetAppData's record is gone, and
// references would dangle.
Sequence GetAppPromotion::IEDownloadImage(std::string url, std::string id) {
    Engine& e = engine();
    e.log.Write(AddressForLog(url));
    if (!IsWebAddress(url)) co_return;
    // Decoded and re-encoded off the main thread: a small file can hold a huge picture.
    auto request = e.services.web->GetTextureAsPng(url);
    co_await WaitForDownload(*request);
    if (!request->error().empty() || request->data().empty() || !IsPlainName(id)) co_return;
    const fs::path& dataPath = e.services.persistentDataPath;
    if (dataPath.empty()) co_return;
    e.log.Write("Download done: " + id);
    // AppPromotionController names the same folder in CacheFolder, and PromotionView adds the same
    // id and ending; they have to change together.
    fs::path folder = dataPath / "Apps";
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::vector<uint8_t>& png = request->data();
    std::string error;
    // The views test only that the file exists, so a half-written one would be taken for the
    // picture. A folder that could not be made shows up here as a failed write.
    if (!WriteFileAtomically(
            folder / (id + ".png"),
            std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error))
        e.log.Write("Icon " + id + " not cached: " + error);
}
