// The outside world as the app sees it: one interface per service, chosen by app/.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

class AdNetworkClient;
class AnalyticsLogger;
class InstalledAppCheck;
class NotificationScheduler;
class RealtimeDatabase;
class RemoteConfigClient;
class UrlOpener;
class WebLoader;

struct AdUnits {
    std::string banner, interstitial, rewarded;
};

struct Services {
    std::string packageId;  // the app's own package, for its store page
    std::string storeUrl;   // the maker's page in the app store
    AdUnits adUnits;
    std::filesystem::path persistentDataPath;
    AdNetworkClient* ads = nullptr;
    UrlOpener* urlOpener = nullptr;
    NotificationScheduler* notifications = nullptr;
    RemoteConfigClient* remoteConfig = nullptr;
    RealtimeDatabase* database = nullptr;
    AnalyticsLogger* analytics = nullptr;
    WebLoader* web = nullptr;
    InstalledAppCheck* installedApps = nullptr;
};
