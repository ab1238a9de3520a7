// The outside world as the app sees it: one interface per service, chosen by app/.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/NullServices.h"

struct AdUnits {
    std::string banner, interstitial, rewarded;
};

// A service the app may or may not have: it reads as the service set, or as its null object,
// never as null, so no caller has to check.
template <class T, T& (*None)()>
class ServiceSlot {
  public:
    ServiceSlot& operator=(T* service) {
        service_ = service;
        return *this;
    }
    T& get() const { return service_ ? *service_ : None(); }
    T* operator->() const { return &get(); }
    // Whether this very service is the one set (a service leaving clears only its own slot).
    bool operator==(const T* service) const { return service_ == service; }

  private:
    T* service_ = nullptr;
};

struct Services {
    std::string packageId;  // the app's own package, for its store page
    std::string storeUrl;   // the maker's page in the app store
    AdUnits adUnits;
    std::filesystem::path persistentDataPath;
    ServiceSlot<AdNetworkClient, NullServices::Ads> ads;
    ServiceSlot<UrlOpener, NullServices::Urls> urlOpener;
    ServiceSlot<NotificationScheduler, NullServices::Notifications> notifications;
    ServiceSlot<RemoteConfigClient, NullServices::RemoteConfig> remoteConfig;
    ServiceSlot<RealtimeDatabase, NullServices::Database> database;
    ServiceSlot<AnalyticsLogger, NullServices::Analytics> analytics;
    ServiceSlot<WebLoader, NullServices::Web> web;
    ServiceSlot<InstalledAppCheck, NullServices::InstalledApps> installedApps;
};
