// The catalogue of promoted apps: built from catalogue text (remote configuration, realtime
// database or the cached copy), without installed apps, with every icon cached ahead.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Sequence.h"
#include "services/AppPromotionData.h"
#include "shell/PersistentSingleton.h"

class DatabaseReference;
struct ValueChangedEventArgs;

class GetAppPromotion : public PersistentSingleton<GetAppPromotion> {
  public:
    // What one catalogue may cost, whatever its server sends: a longer text is refused, later
    // elements are left out, and icons past the launch's share wait for the next launch.
    static constexpr size_t kMaxCatalogueBytes = 256 * 1024;
    static constexpr size_t kMaxRecords = 100;
    static constexpr int kMaxIconsPerLaunch = 100;

    // Shared with the promotion views, which reorder it in place.
    std::vector<AppPromotionData> listAppData;

    void GetAppDataFromCache();
    // Subscribes to the realtime database's root node; each call adds one more subscription.
    void GetFromServer();
    void HandleValueChanged(const DatabaseReference& sender, const ValueChangedEventArgs& args);
    // Rebuilds the catalogue from the text. False when the text is too long (logged; the
    // catalogue stays as it was) or a malformed element ended the conversion (logged; the
    // records before it stay).
    bool ConvertDataToAppData(const std::string& data);
    // The same on an already parsed list.
    bool GetAppData(const nlohmann::json& listobject);
    bool IsAppInstalled(const std::string& bundleID);
    Sequence IEDownloadImage(std::string url, std::string id);

  private:
    bool IsTooLong(const std::string& text);

    int iconsThisLaunch_ = 0;  // the singleton lives as long as the process
};
