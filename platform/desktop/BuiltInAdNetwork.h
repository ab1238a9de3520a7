// The ad network that needs no account: the app draws its own banner, full-screen ad and
// rewarded video, each promoting the other game. Fill and load time are settings.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AdNetworkClient.h"

class Engine;
class SceneObject;
class UIText;

class BuiltInAdNetwork : public AdNetworkClient {
  public:
    struct Settings {
        bool fill = true;
        double loadSeconds = 1;
        double videoSeconds = 5;
    };
    // What every ad promotes: the game not being played.
    struct Promotion {
        std::string line;   // the banner's text
        std::string title;  // the game's name, the full-screen ad's title
        std::string scene;  // the scene a click on the banner loads
    };
    BuiltInAdNetwork(Engine& engine, Settings settings, std::function<Promotion()> promotion);
    ~BuiltInAdNetwork() override;

    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    RewardBasedVideoAd& RewardBasedVideo() override;

    // `ads KEY VALUE` of the headless driver: fill 0|1, load-seconds S.
    bool Configure(const std::string& key, const std::string& value);

    // "none", "loading", "loaded", "shown" or "hidden" for each kind.
    std::string BannerState() const;
    std::string InterstitialState() const;
    std::string RewardedState() const;

    class Banner;
    class Interstitial;
    class Video;
    enum class State { None, Loading, Loaded, Shown, Hidden };

  private:
    static std::string Name(State s);
    friend class Banner;
    friend class Interstitial;
    friend class Video;
    // Events wait here until the next frame's input step delivers them.
    void Post(std::function<void()> event) { queue_.push_back(std::move(event)); }
    void Pump();
    // Until the next timer, queued event or change of the video's countdown.
    double SecondsUntilDue() const;
    void After(double seconds, std::function<void()> then);
    // Loading now; after the load time loaded (in the state `loaded` gives) or failed for want
    // of fill.
    template <class Ad>
    void LoadLater(Ad& ad, std::shared_ptr<void> keepAlive, std::function<State()> loaded);
    SceneObject& Overlay();
    void Refresh();  // the banner strip follows the banner's state
    void ShowScreen(bool countdown);
    void BannerClicked();
    void CloseClicked();
    std::shared_ptr<Interstitial> Own(Interstitial* ad);

    Engine& engine_;
    Settings settings_;
    std::function<Promotion()> promotion_;
    std::vector<std::function<void()>> queue_;
    struct Timer {
        double due;
        std::function<void()> then;
    };
    std::vector<Timer> timers_;
    std::shared_ptr<Banner> banner_;
    std::shared_ptr<Interstitial> interstitial_;                // the newest one
    std::vector<std::shared_ptr<Interstitial>> interstitials_;  // kept alive for their events
    std::shared_ptr<Interstitial> showingInterstitial_;
    std::unique_ptr<Video> video_;
    bool videoShowing_ = false;
    double videoEnds_ = 0;
    bool rewarded_ = false;
    SceneObject* overlay_ = nullptr;
    SceneObject* bannerStrip_ = nullptr;
    SceneObject* screen_ = nullptr;
    UIText* screenTitle_ = nullptr;
    UIText* countdown_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
