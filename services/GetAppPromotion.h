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
    // Shared with the promotion views, which reorder it in place.
    std::vector<AppPromotionData> listAppData;

    void GetAppDataFromCache();
    // Subscribes to the realtime database's root node; each call adds one more subscription.
    void GetFromServer();
    void HandleValueChanged(const DatabaseReference& sender, const ValueChangedEventArgs& args);
    // Rebuilds the catalogue from the text. False when a malformed element ended the
    // conversion (logged); the records before it stay.
    bool ConvertDataToAppData(const std::string& data);
    // The same on an already parsed list.
    bool GetAppData(const nlohmann::json& listobject);
    bool IsAppInstalled(const std::string& bundleID);
    Sequence IEDownloadImage(std::string url, std::string id);
};
