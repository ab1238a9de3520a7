// One object of each, made on first use; none holds state that a call could change.
#include "platform/NullServices.h"

#include "platform/AdNetworkClient.h"
#include "platform/AnalyticsLogger.h"
#include "platform/InstalledAppCheck.h"
#include "platform/NotificationScheduler.h"
#include "platform/RealtimeDatabase.h"
#include "platform/RemoteConfigClient.h"
#include "platform/UrlOpener.h"
#include "platform/WebLoader.h"

namespace {

// Calls on this banner may come in any order, since no call leaves anything behind for the next
// one to depend on.
class NullBanner : public BannerView {
  public:
    void LoadAd(const AdRequest&) override {}
    void Show() override {}
    void Hide() override {}
    void Destroy() override {}
};

// IsLoaded stays false even after LoadAd, so a caller that checks it before Show takes its path
// for an ad that is not ready.
class NullInterstitial : public InterstitialAd {
  public:
    void LoadAd(const AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Destroy() override {}
};

// LoadAd reports neither success nor failure, so code that waits for IsLoaded to turn true would
// wait for ever.
class NullVideo : public RewardBasedVideoAd {
  public:
    void LoadAd(const AdRequest&, const std::string&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
};

// Banners and interstitials are new objects that the caller shares ownership of; the rewarded
// video is one member, handed out by reference and living as long as this client.
class NullAds : public AdNetworkClient {
  public:
    std::shared_ptr<BannerView> CreateBanner(const std::string&, AdSize, AdPosition) override {
        return std::make_shared<NullBanner>();
    }
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string&) override {
        return std::make_shared<NullInterstitial>();
    }
    RewardBasedVideoAd& RewardBasedVideo() override { return video_; }

  private:
    NullVideo video_;
};

class NullUrls : public UrlOpener {
  public:
    void Open(const std::string&) override {}
};

class NullNotifications : public NotificationScheduler {
  public:
    void Cancel(int) override {}
    void Schedule(const LocalNotification&) override {}
};

class NullRemoteConfig : public RemoteConfigClient {
  public:
    // The task is completed before it is returned, so the caller need not wait for a later frame.
    // Completion does not mean success here: lastFetchStatus still answers Failure.
    std::shared_ptr<FetchTask> FetchAsync(std::chrono::seconds) override {
        auto task = std::make_shared<FetchTask>();
        task->Complete();
        return task;
    }
    LastFetchStatus lastFetchStatus() const override { return LastFetchStatus::Failure; }
    // False agrees with the failed fetch: there are no new values to put in force.
    bool ActivateFetched() override { return false; }
    std::vector<std::string> Keys() const override { return {}; }
    // Every key gets a default-constructed ConfigValue, the same answer for a known name as for a
    // misspelt one.
    ConfigValue GetValue(const std::string&) const override { return {}; }
};

class NullReference : public DatabaseReference {
  public:
    // The handler is dropped on return, not stored, so it gets neither a value nor an error.
    void AddValueChanged(Handler) override {}
};

class NullDatabase : public RealtimeDatabase {
  public:
    // Each call returns the same node, which lives as long as the database object.
    DatabaseReference& RootReference() override { return root_; }

  private:
    NullReference root_;
};

class NullAnalytics : public AnalyticsLogger {
  public:
    void LogEvent(const std::string&) override {}
};

class NullWeb : public WebLoader {
  public:
    std::shared_ptr<WebRequest> Get(const std::string& url) override {
        return Failed(url, WebRequest::Kind::Bytes);
    }
    std::shared_ptr<WebRequest> GetTexture(const std::string& url) override {
        return Failed(url, WebRequest::Kind::Picture);
    }
    std::shared_ptr<WebRequest> GetTextureAsPng(const std::string& url) override {
        return Failed(url, WebRequest::Kind::Png);
    }

  private:
    // The request has already failed when the caller receives it, so nothing has to be pumped for
    // it to end. It is a new object each time and keeps the url and kind asked for, so the caller
    // can still tell its requests apart.
    static std::shared_ptr<WebRequest> Failed(const std::string& url, WebRequest::Kind kind) {
        auto request = std::make_shared<WebRequest>(url, kind);
        request->Fail("no web loader");
        return request;
    }
};

// Every app counts as not installed, whatever its name.
class NullInstalledApps : public InstalledAppCheck {
  public:
    bool IsInstalled(const std::string&) override { return false; }
};

}  // namespace

namespace NullServices {

// The static lives until the program exits, so callers may keep the reference and must not delete
// it. The language makes its first construction happen once even when two threads call together.
// The functions below work the same way.
AdNetworkClient& Ads() {
    static NullAds none;
    return none;
}
UrlOpener& Urls() {
    static NullUrls none;
    return none;
}
NotificationScheduler& Notifications() {
    static NullNotifications none;
    return none;
}
RemoteConfigClient& RemoteConfig() {
    static NullRemoteConfig none;
    return none;
}
RealtimeDatabase& Database() {
    static NullDatabase none;
    return none;
}
AnalyticsLogger& Analytics() {
    static NullAnalytics none;
    return none;
}
WebLoader& Web() {
    static NullWeb none;
    return none;
}
InstalledAppCheck& InstalledApps() {
    static NullInstalledApps none;
    return none;
}

}  // namespace NullServices
