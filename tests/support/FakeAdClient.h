// An ad network client for tests: it records every call and fires events when told to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/AdNetworkClient.h"

// Stands in for the ad network by writing calls as text into one list; IsLoaded leaves no entry.
// The ads hold a reference back to the client, so calls on banners, interstitials and the video
// share that list in the order they happen. Tests reach created ads through the kept pointers and
// use Take to read the calls and empty the list.
struct FakeAdClient : AdNetworkClient {
    std::vector<std::string> calls;

    struct Banner : BannerView {
        FakeAdClient& c;
        explicit Banner(FakeAdClient& client) : c(client) {}
        void LoadAd(const AdRequest&) override { c.calls.push_back("banner.load"); }
        void Show() override { c.calls.push_back("banner.show"); }
        void Hide() override { c.calls.push_back("banner.hide"); }
        void Destroy() override { c.calls.push_back("banner.destroy"); }
    };
    struct Interstitial : InterstitialAd {
        FakeAdClient& c;
        // LoadAd doesn't change this; a test sets it to act out a finished load.
        bool loaded = false;
        explicit Interstitial(FakeAdClient& client) : c(client) {}
        void LoadAd(const AdRequest&) override { c.calls.push_back("interstitial.load"); }
        bool IsLoaded() const override { return loaded; }
        void Show() override { c.calls.push_back("interstitial.show"); }
        void Destroy() override { c.calls.push_back("interstitial.destroy"); }
    };
    struct Video : RewardBasedVideoAd {
        FakeAdClient& c;
        bool loaded = false;
        explicit Video(FakeAdClient& client) : c(client) {}
        void LoadAd(const AdRequest&, const std::string& unit) override {
            c.calls.push_back("video.load " + unit);
        }
        bool IsLoaded() const override { return loaded; }
        void Show() override {
            c.calls.push_back("video.show");
            // A shown video is used up and reads as not loaded, unlike the interstitial, whose
            // flag stays.
            loaded = false;
        }
    };

    std::vector<std::shared_ptr<Banner>> banners;
    std::vector<std::shared_ptr<Interstitial>> interstitials;
    // The one video is handed out by reference at each request, so its loaded flag carries over
    // between them.
    Video video{*this};

    std::shared_ptr<BannerView> CreateBanner(const std::string& unit, AdSize, AdPosition) override {
        calls.push_back("banner.create " + unit);
        banners.push_back(std::make_shared<Banner>(*this));
        return banners.back();
    }
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unit) override {
        calls.push_back("interstitial.create " + unit);
        interstitials.push_back(std::make_shared<Interstitial>(*this));
        return interstitials.back();
    }
    RewardBasedVideoAd& RewardBasedVideo() override {
        calls.push_back("video.take");
        return video;
    }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};
