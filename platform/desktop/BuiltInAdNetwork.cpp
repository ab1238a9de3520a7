// Loads finish after the load time of the settings, on real time; every event is delivered at
// the input step of a frame, never from inside a call of the ad service.
#include "platform/desktop/BuiltInAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"
#include "platform/StateReporter.h"

using State = BuiltInAdNetwork::State;

// Plays the part of an ad service inside the app: the ad objects carry a small state, and the
// network draws them on one shared overlay, a strip at the bottom and a full-screen page. LoadAd
// sets a timer, and Pump, which the engine calls, turns due timers into loaded or failed events.
// Showing or closing a full-screen ad changes its state at once, while the event waits in queue_
// for Pump. Interstitials and the video share the page, so Show does nothing while it is up.
// Closing returns the ad to None, so it must be loaded again before another showing.
class BuiltInAdNetwork::Banner : public BannerView {
  public:
    explicit Banner(BuiltInAdNetwork& n) : network(n) {}
    void LoadAd(const AdRequest&) override {
        // A load starts only from None, so a repeated call sets no second timer; a failed load
        // returns to None and may be tried again.
        if (destroyed || state != State::None) return;
        // wantShown is read when the load finishes, not now: after a Hide during the load the
        // banner comes up Hidden.
        network.LoadLater(*this, network.banner_,
                          [this] { return wantShown ? State::Shown : State::Hidden; });
    }
    void Show() override {
        wantShown = true;
        // Before the load has finished only the wish is recorded, and LoadLater's callback applies
        // it.
        if (state == State::Hidden) state = State::Shown;
        network.Refresh();
    }
    void Hide() override {
        wantShown = false;
        if (state == State::Shown) state = State::Hidden;
        network.Refresh();
    }
    void Destroy() override {
        destroyed = true;
        state = State::None;
        network.Refresh();
    }
    BuiltInAdNetwork& network;
    State state = State::None;
    bool wantShown = true;
    bool destroyed = false;
};

class BuiltInAdNetwork::Interstitial : public InterstitialAd {
  public:
    explicit Interstitial(BuiltInAdNetwork& n) : network(n) {}
    void LoadAd(const AdRequest&) override {
        if (destroyed || state != State::None) return;
        // Own gives the timer a share in the ad, so the callback's reference stays valid if the
        // caller drops the ad while it loads.
        network.LoadLater(*this, network.Own(this), [] { return State::Loaded; });
    }
    bool IsLoaded() const override { return !destroyed && state == State::Loaded; }
    void Show() override {
        if (!IsLoaded() || network.screen_->activeSelf()) return;
        state = State::Shown;
        // Tells CloseClicked which ad to close, and keeps that ad alive on the screen even if the
        // caller lets go of it.
        network.showingInterstitial_ = network.Own(this);
        network.ShowScreen(false);
        network.Post([this, self = network.showingInterstitial_] { OnAdOpening(); });
    }
    void Destroy() override { destroyed = true; }
    BuiltInAdNetwork& network;
    State state = State::None;
    bool destroyed = false;
};

class BuiltInAdNetwork::Video : public RewardBasedVideoAd {
  public:
    explicit Video(BuiltInAdNetwork& n) : network(n) {}
    void LoadAd(const AdRequest&, const std::string&) override {
        if (state != State::None) return;  // already loading, loaded or playing
        // No keep-alive is needed: the network owns the video as well as the timer that refers to
        // it.
        network.LoadLater(*this, nullptr, [] { return State::Loaded; });
    }
    bool IsLoaded() const override { return state == State::Loaded; }
    void Show() override {
        if (!IsLoaded() || network.screen_->activeSelf()) return;
        state = State::Shown;
        network.rewarded_ = false;
        // The end is a point in real time: a 5 second video shown at 12.0 ends at 17.0, however
        // many frames run between.
        network.videoEnds_ =
            network.engine_.realtimeSinceStartup() + network.settings_.videoSeconds;
        network.ShowScreen(true);
        // One queue entry for both events keeps them in this order and in the same frame.
        network.Post([this] {
            OnAdOpening();
            OnAdStarted();
        });
    }
    BuiltInAdNetwork& network;
    State state = State::None;
    bool destroyed = false;  // the shared video is never destroyed
};

namespace {

// Puts the network's state into the headless dump.
class AdsReporter : public Behaviour, public StateReporter {
  public:
    explicit AdsReporter(const BuiltInAdNetwork& n) : network(n) {}
    void Report(nlohmann::json& state) const override {
        state["ads"] = {{"banner", network.BannerState()},
                        {"interstitial", network.InterstitialState()},
                        {"rewarded", network.RewardedState()}};
    }
    const BuiltInAdNetwork& network;
};

// Base of the overlay's draw orders: the strip is at 1000, its edge and text at 1001, the ad
// screen's backdrop at 1010, its texts at 1011, the close button at 1012, and the button's label
// and cross at 1013.
constexpr int kOverlayOrder = 1000;
// Larger than any window's view of the world, so the ad screen covers every shape.
constexpr float kScreenSide = 200;
constexpr float kBannerHeight = 0.8f;
constexpr float kBannerEdge = 0.05f;
constexpr Color kAdColor{0.08f, 0.1f, 0.2f, 1};
// A button, so it stands out from a light and a dark page alike and carries white text.
constexpr Color kBannerColor{0.16f, 0.42f, 0.82f, 1};
constexpr Color kAdQuietText{0.75f, 0.8f, 0.92f, 1};

}  // namespace

BuiltInAdNetwork::BuiltInAdNetwork(Engine& engine, Settings settings,
                                   std::function<Promotion()> promotion)
    : engine_(engine), settings_(settings), promotion_(std::move(promotion)) {
    video_ = std::make_unique<Video>(*this);
    // Must come before AddPump: Pump uses bannerStrip_ and countdown_ without testing them for
    // null.
    Overlay();
    // The callbacks hold a bare `this`. alive_ goes away with the network, so a callback that
    // outlives it finds the lock empty and touches nothing.
    std::weak_ptr<bool> alive = alive_;
    engine_.AddPump(
        [this, alive] {
            if (alive.lock()) Pump();
        },
        [this, alive] { return alive.lock() ? SecondsUntilDue() : Behaviour::kNothingDue; });
}

// Defined here because deleting the unique_ptr<Video> needs the complete class, which the header
// only declares.
BuiltInAdNetwork::~BuiltInAdNetwork() = default;

std::string BuiltInAdNetwork::Name(State s) {
    switch (s) {
        case State::Loading:
            return "loading";
        case State::Loaded:
            return "loaded";
        case State::Shown:
            return "shown";
        case State::Hidden:
            return "hidden";
        case State::None:
            break;
    }
    return "none";
}

std::string BuiltInAdNetwork::BannerState() const {
    return banner_ && !banner_->destroyed ? Name(banner_->state) : "none";
}

std::string BuiltInAdNetwork::InterstitialState() const {
    // The ad on the screen comes first, since a newer one may have been created while it shows.
    if (showingInterstitial_) return "shown";
    return interstitial_ && !interstitial_->destroyed ? Name(interstitial_->state) : "none";
}

std::string BuiltInAdNetwork::RewardedState() const {
    return Name(video_->state);
}

// There is one strip, so unit id, size and position are not used, and the strip follows the newest
// banner.
std::shared_ptr<BannerView> BuiltInAdNetwork::CreateBanner(const std::string&, AdSize, AdPosition) {
    banner_ = std::make_shared<Banner>(*this);
    return banner_;
}

std::shared_ptr<InterstitialAd> BuiltInAdNetwork::CreateInterstitial(const std::string&) {
    interstitial_ = std::make_shared<Interstitial>(*this);
    interstitials_.push_back(interstitial_);
    return interstitial_;
}

RewardBasedVideoAd& BuiltInAdNetwork::RewardBasedVideo() {
    return *video_;
}

// Finds the existing shared pointer of an ad that knows itself only as `this`. A new shared_ptr
// made from the raw pointer would have its own count and delete the ad twice.
std::shared_ptr<BuiltInAdNetwork::Interstitial> BuiltInAdNetwork::Own(Interstitial* ad) {
    for (auto& i : interstitials_)
        if (i.get() == ad) return i;
    return nullptr;
}

bool BuiltInAdNetwork::Configure(const std::string& key, const std::string& value) {
    char* end = nullptr;
    double number = std::strtod(value.c_str(), &end);
    // "1.5" passes; "1.5s" stops before the end, and strtod accepts "inf" and "nan", which
    // isfinite refuses. Empty text needs its own test, as it would read as 0.
    bool isNumber = !value.empty() && *end == '\0' && std::isfinite(number);
    if (key == "fill" && (value == "0" || value == "1")) {
        // Read when a load finishes, so it also decides loads already under way; load-seconds
        // counts only for loads started afterwards.
        settings_.fill = value == "1";
        return true;
    }
    if (key == "load-seconds" && isNumber && number >= 0) {
        settings_.loadSeconds = number;
        return true;
    }
    return false;
}

// Even a delay of 0 runs nothing here: the callback waits for a Pump.
void BuiltInAdNetwork::After(double seconds, std::function<void()> then) {
    timers_.push_back({engine_.realtimeSinceStartup() + seconds, std::move(then)});
}

// The timer refers to `ad` by reference, so keepAlive must own that same ad, or the ad must live
// as long as the network.
template <class Ad>
void BuiltInAdNetwork::LoadLater(Ad& ad, std::shared_ptr<void> keepAlive,
                                 std::function<State()> loaded) {
    ad.state = State::Loading;
    // The ad stays alive until its load has reported, even if it is replaced meanwhile.
    After(settings_.loadSeconds, [this, &ad, keepAlive, loaded] {
        if (ad.destroyed) return;
        if (!settings_.fill) {
            // Reset before the event, so a handler may call LoadAd again straight away.
            ad.state = State::None;
            ad.OnAdFailedToLoad("No fill");
            return;
        }
        // State and strip are up to date before OnAdLoaded, so a handler that calls Show at once
        // finds the ad loaded.
        ad.state = loaded();
        Refresh();
        ad.OnAdLoaded();
    });
}

double BuiltInAdNetwork::SecondsUntilDue() const {
    if (!queue_.empty()) return 0;
    double now = engine_.realtimeSinceStartup();
    double next = Behaviour::kNothingDue;
    for (const Timer& t : timers_)
        next = std::min(next, t.due - now);
    if (video_->state == State::Shown && !rewarded_) {
        // The countdown shows whole seconds left, rounded up, and the reward comes at none.
        double left = videoEnds_ - now;
        // With 4.3 seconds left the text reads 5 and changes in 4.3 - 5 + 1 = 0.3 seconds; at
        // exactly 4 the next change is a whole second away.
        next = std::min(next, left > 0 ? left - std::ceil(left) + 1 : 0);
    }
    return next;
}

void BuiltInAdNetwork::Pump() {
    // A full-screen ad holds the back key, as an ad's own screen does on a phone: it closes the
    // ad (a video cut short is a skip) and nothing beneath it sees the key.
    if (screen_ && screen_->activeInHierarchy() && engine_.TakeKeyDown("back")) CloseClicked();
    double now = engine_.realtimeSinceStartup();
    std::vector<std::function<void()>> due;
    // Due timers leave the list before any of them runs, because a callback may start another load
    // and so add to timers_.
    std::erase_if(timers_, [&](Timer& t) {
        if (t.due > now + 1e-9) return false;
        due.push_back(std::move(t.then));
        return true;
    });
    // Events posted by a handler land in the emptied queue and wait for the next Pump, while a
    // close by the back key above is still delivered in this one.
    auto events = std::exchange(queue_, {});
    for (auto& e : events)
        e();
    for (auto& d : due)
        d();
    // At the bottom edge of the view, however tall the window.
    if (Camera* camera = engine_.mainCamera())
        bannerStrip_->localPosition.y = kBannerHeight / 2 - camera->orthographicSize;
    if (video_->state == State::Shown) {
        double left = videoEnds_ - now;
        // rewarded_ lets this happen once per showing; the page then stays up until it is closed.
        if (left <= 1e-9 && !rewarded_) {
            rewarded_ = true;
            countdown_->text = "Reward earned!\nClose to continue your game";
            video_->OnAdRewarded(Reward{"continue", 1});
        } else if (!rewarded_) {
            countdown_->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(left)));
        }
    }
    // Ads no longer loading or showing are let go; the rest stay alive for their events.
    std::erase_if(interstitials_, [&](const std::shared_ptr<Interstitial>& i) {
        // The newest ad stays whatever its state, since the caller may still load or show it and
        // both look it up through Own.
        return i != interstitial_ && i != showingInterstitial_ &&
               (i->destroyed || i->state != State::Loading);
    });
}

SceneObject& BuiltInAdNetwork::Overlay() {
    if (overlay_) return *overlay_;
    overlay_ = &engine_.CreateObject("AdOverlay");
    // A click on the banner loads another scene, and the raw pointers into the overlay must stay
    // valid after that.
    engine_.KeepAcrossScenes(*overlay_);
    overlay_->Add<AdsReporter>(*this);

    bannerStrip_ = &overlay_->AddChild("AdBanner");
    // This is -4.6, the bottom of a view reaching from -5 to 5; Pump then follows the real camera.
    bannerStrip_->localPosition = {0, kBannerHeight / 2 - 5, 0};
    auto& strip = bannerStrip_->Add<UIImage>();
    strip.size = {kScreenSide, kBannerHeight};
    strip.color = kBannerColor;
    strip.order = kOverlayOrder;
    strip.blocksPointer = true;
    auto& stripButton = bannerStrip_->Add<Button>();
    stripButton.size = {kScreenSide, kBannerHeight};
    stripButton.order = kOverlayOrder;
    stripButton.AddListener([this] { BannerClicked(); });
    // A light top edge, so the strip stands out from a page dimmed under a panel too.
    SceneObject& edge = bannerStrip_->AddChild("AdBannerEdge");
    // 0.4 - 0.025 = 0.375 above the strip's middle, so the line ends flush with the strip's top.
    edge.localPosition = {0, kBannerHeight / 2 - kBannerEdge / 2, 0};
    auto& edgeImage = edge.Add<UIImage>();
    edgeImage.size = {kScreenSide, kBannerEdge};
    edgeImage.color = {1, 1, 1, 1};
    edgeImage.order = kOverlayOrder + 1;
    auto& stripText = bannerStrip_->Add<UIText>();
    stripText.order = kOverlayOrder + 1;
    stripText.size = 0.3f;
    stripText.color = {1, 1, 1, 1};
    bannerStrip_->SetActive(false);

    // A screen of its own: opaque, over everything the app draws, the banner included.
    screen_ = &overlay_->AddChild("AdScreen");
    auto& backdrop = screen_->Add<UIImage>();
    backdrop.size = {kScreenSide, kScreenSide};
    backdrop.color = kAdColor;
    backdrop.order = kOverlayOrder + 10;
    backdrop.blocksPointer = true;
    // Returns the text so the caller can fill it in; only the title and the countdown are kept, as
    // they change later.
    auto text = [this](const char* name, float y, float size, bool bold, Color color) {
        SceneObject& o = screen_->AddChild(name);
        o.localPosition = {0, y, 0};
        auto& t = o.Add<UIText>();
        t.size = size;
        t.bold = bold;
        t.color = color;
        t.order = kOverlayOrder + 11;
        return &t;
    };
    text("AdLabel", 3.2f, 0.28f, false, kAdQuietText)->text = "Advertisement";
    screenTitle_ = text("AdTitle", 1.8f, 0.6f, true, {1, 1, 1, 1});
    text("AdLine", 1.0f, 0.32f, false, kAdQuietText)->text = "Also in Puzzle Duo";
    countdown_ = text("AdCountdown", -0.4f, 0.32f, false, {1, 1, 1, 1});
    SceneObject& close = screen_->AddChild("AdClose");
    close.localPosition = {0, -2.5f, 0};
    auto& closeImage = close.Add<UIImage>();
    closeImage.sprite.name = "panel";
    closeImage.size = {2.4f, 0.8f};
    closeImage.color = {0.95f, 0.95f, 0.95f, 1};
    closeImage.order = kOverlayOrder + 12;
    auto& closeButton = close.Add<Button>();
    closeButton.size = {2.4f, 0.8f};
    closeButton.order = kOverlayOrder + 12;
    closeButton.AddListener([this] { CloseClicked(); });
    auto& closeText = close.Add<UIText>();
    closeText.text = "Close";
    closeText.order = kOverlayOrder + 13;
    closeText.size = 0.32f;
    closeText.bold = true;
    closeText.color = kAdColor;
    SceneObject& cross = close.AddChild("AdCloseIcon");
    cross.localPosition = {-0.85f, 0, 0};
    auto& crossImage = cross.Add<UIImage>();
    crossImage.sprite.name = "icon-close";
    crossImage.size = {0.36f, 0.36f};
    crossImage.color = kAdColor;
    crossImage.order = kOverlayOrder + 13;
    // Active only while a full-screen ad is up; both Show methods rely on that to refuse a second
    // one.
    screen_->SetActive(false);
    return *overlay_;
}

void BuiltInAdNetwork::Refresh() {
    bool shown = banner_ && !banner_->destroyed && banner_->state == State::Shown;
    // Asked again at each refresh, not each frame, so the line is the promotion as it stood at the
    // last change of the banner.
    if (shown) bannerStrip_->Get<UIText>()->text = promotion_().line;
    bannerStrip_->SetActive(shown);
}

void BuiltInAdNetwork::ShowScreen(bool countdown) {
    screenTitle_->text = promotion_().title;
    // A full-screen ad comes when a game has ended (or a new one starts): it only says how to
    // get back, never that a game goes on.
    countdown_->text =
        countdown
            ? "Reward in " + std::to_string(static_cast<int>(std::ceil(settings_.videoSeconds)))
            : "Tap Close to go back to Puzzle Duo";
    screen_->SetActive(true);
}

void BuiltInAdNetwork::BannerClicked() {
    if (!banner_ || banner_->state != State::Shown) return;
    // The event holds its own share of the banner, which may be replaced before the event is
    // delivered.
    Post([banner = banner_] { banner->OnAdOpening(); });
    engine_.LoadScene(promotion_().scene);
}

void BuiltInAdNetwork::CloseClicked() {
    screen_->SetActive(false);
    // Emptied as it is read, so a second close cannot report the same ad twice.
    if (auto shown = std::exchange(showingInterstitial_, nullptr)) {
        shown->state = State::None;
        Post([shown] { shown->OnAdClosed(); });
    } else if (video_->state == State::Shown) {
        // Leaving Shown stops the countdown in Pump, so a video closed early reports OnAdClosed
        // without a reward.
        video_->state = State::None;
        Post([this] { video_->OnAdClosed(); });
    }
}
