// Tests of the service slots: an empty slot answers as the service's null object.
#include <gtest/gtest.h>

#include "platform/AdNetworkClient.h"
#include "platform/AnalyticsLogger.h"
#include "platform/InstalledAppCheck.h"
#include "platform/NotificationScheduler.h"
#include "platform/RealtimeDatabase.h"
#include "platform/RemoteConfigClient.h"
#include "platform/Services.h"
#include "platform/UrlOpener.h"
#include "platform/WebLoader.h"

namespace {

TEST(NullServicesTest, AnEmptySlotAnswersAndNothingHappens) {
    Services s;
    auto banner = s.ads->CreateBanner("unit", AdSize::SmartBanner, AdPosition::Bottom);
    ASSERT_NE(banner, nullptr);
    banner->LoadAd({});
    banner->Show();
    auto interstitial = s.ads->CreateInterstitial("unit");
    ASSERT_NE(interstitial, nullptr);
    interstitial->LoadAd({});
    EXPECT_FALSE(interstitial->IsLoaded());
    EXPECT_FALSE(s.ads->RewardBasedVideo().IsLoaded());

    s.urlOpener->Open("https://example.com");
    s.notifications->Cancel(1);
    s.notifications->Schedule({});
    s.analytics->LogEvent("SHOW_Alpha");
    EXPECT_FALSE(s.installedApps->IsInstalled("com.example"));
    bool called = false;
    s.database->RootReference().AddValueChanged(
        [&](const DatabaseReference&, const ValueChangedEventArgs&) { called = true; });
    EXPECT_FALSE(called);

    // A fetch that is over at once, with nothing to activate.
    bool completed = false;
    s.remoteConfig->FetchAsync(std::chrono::hours(1))->ContinueWith([&](const FetchTask& task) {
        completed = task.IsCompleted();
    });
    // The continuation has already run inside ContinueWith. Completed does not mean successful:
    // the status checked next is Failure.
    EXPECT_TRUE(completed);
    EXPECT_EQ(s.remoteConfig->lastFetchStatus(), LastFetchStatus::Failure);
    EXPECT_FALSE(s.remoteConfig->ActivateFetched());
    EXPECT_TRUE(s.remoteConfig->Keys().empty());

    // Loads fail at once, so a sequence waiting for one goes on.
    for (auto request : {s.web->Get("https://a"), s.web->GetTexture("https://b"),
                         s.web->GetTextureAsPng("https://c")}) {
        EXPECT_TRUE(request->isDone());
        // Done and failed go together: a waiter that checked only isDone would take the empty
        // result for a download.
        EXPECT_FALSE(request->error().empty());
    }
}

TEST(NullServicesTest, ASlotHoldsItsServiceUntilCleared) {
    struct Opener : UrlOpener {
        int opened = 0;
        void Open(const std::string&) override { ++opened; }
    } opener;
    Services s;
    // The slot refers to this very object, so the opener has to live as long as it is set.
    s.urlOpener = &opener;
    EXPECT_TRUE(s.urlOpener == &opener);
    s.urlOpener->Open("https://example.com");
    EXPECT_EQ(opener.opened, 1);
    s.urlOpener = nullptr;
    s.urlOpener->Open("https://example.com");
    EXPECT_EQ(opener.opened, 1);
    EXPECT_FALSE(s.urlOpener == &opener);
}

}  // namespace
