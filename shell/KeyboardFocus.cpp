// Arrows move the focus to the nearest button in that direction, Tab through the buttons in the
// order the scene lists them; both wrap or stop as a player expects (Tab wraps, arrows stop).
#include "shell/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"
#include "shell/IKeyboardPlay.h"
#include "shell/SceneController.h"

namespace {

bool IsFocusKey(const std::string& key) {
    return key == "tab" || key == "shift-tab" || key == "left" || key == "right" || key == "up" ||
           key == "down" || key == "enter" || key == "space";
}

Vec2 Centre(const Button& b) {
    return b.object().position().xy();
}

Vec2 HalfSize(const Button& b) {
    Vec3 s = b.object().lossyScale();
    return {std::abs(b.size.x * s.x) / 2, std::abs(b.size.y * s.y) / 2};
}

// The nearest button ahead in `direction`. Buttons in line (overlapping sideways, as the next
// one in a row or column) come first; of the others, sideways distance counts double.
Button* Nearest(const std::vector<Button*>& buttons, const Button& from, Vec2 direction) {
    Button* best = nullptr;
    std::pair<bool, float> bestScore{true, std::numeric_limits<float>::infinity()};
    Vec2 fromHalf = HalfSize(from);
    for (Button* b : buttons) {
        Vec2 d = Centre(*b) - Centre(from);
        float along = d.x * direction.x + d.y * direction.y;
        float across = std::abs(d.x * direction.y - d.y * direction.x);
        if (b == &from || along <= 0.01f) continue;
        Vec2 half = HalfSize(*b);
        float reach = direction.x != 0 ? fromHalf.y + half.y : fromHalf.x + half.x;
        std::pair<bool, float> score{across >= reach, across < reach ? along : along + 2 * across};
        if (score < bestScore) best = b, bestScore = score;
    }
    return best;
}

// The contrast ratio of two colours, as the accessibility rule measures it.
float Contrast(Color a, Color b) {
    auto luminance = [](Color c) {
        auto lin = [](float v) {
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace

void KeyboardFocus::OnCreate() {
    if (!ring) return;
    for (int i = 0; i < 8; ++i)
        bands_.push_back(
            &ring->AddChild(i < 4 ? "FocusRingInner" : "FocusRingOuter").Add<UIImage>());
    ring->SetActive(false);
}

bool KeyboardFocus::IsReachable(const Button& b) const {
    Camera* camera = engine().mainCamera();
    return camera && b.interactable && b.object().activeInHierarchy() &&
           engine().PointerTarget(camera->WorldToScreen(Centre(b))) == &b;
}

std::vector<Button*> KeyboardFocus::Reachable() const {
    std::vector<Button*> reachable;
    engine().ForEachRoot([&](SceneObject& root) {
        std::vector<Button*> buttons;
        root.GetAllInChildren(buttons);
        for (Button* b : buttons)
            if (IsReachable(*b)) reachable.push_back(b);
    });
    return reachable;
}

bool KeyboardFocus::BoardInPlay() const {
    const SceneController* flow = SceneController::Instance();
    return flow && flow->panelBoard && flow->panelBoard->activeInHierarchy() &&
           !flow->currentPanel && flow->overlaysShown == 0 &&
           !(flow->panelDemo && flow->panelDemo->activeInHierarchy());
}

void KeyboardFocus::OnFrame() {
    const FrameInput& input = engine().input();
    if (input.pointer.pressed) keyboardInUse_ = false, focused_ = nullptr;
    bool keys = !input.keysDown.empty();  // before the keys used here are taken
    if (BoardInPlay()) {
        focused_ = nullptr;
        PlayKeys();
    } else if (!keyboardInUse_ && !keys) {
        focused_ = nullptr;  // a pointer player's frame costs no search for buttons
    } else if (Button* now = focused_.get(); !keys && now && IsReachable(*now)) {
        // Nothing to do while the focus stays where it is: one hit test, not one per button.
    } else {
        std::vector<Button*> buttons = Reachable();
        // For a keyboard player a button that went hands the focus to the one now in its place
        // (the other half of a switch), else to the first one there is (a new panel's).
        if (std::find(buttons.begin(), buttons.end(), focused_.get()) == buttons.end()) {
            auto same = std::find_if(buttons.begin(), buttons.end(), [&](Button* b) {
                Vec2 d = Centre(*b) - focusedAt_;
                return std::abs(d.x) < 0.01f && std::abs(d.y) < 0.01f;
            });
            focused_ = !keyboardInUse_ || buttons.empty() ? nullptr
                       : same != buttons.end()            ? *same
                                                          : buttons.front();
        }
        PanelKeys(buttons);
    }
    if (keys) keyboardInUse_ = true;
    DrawRing();
}

void KeyboardFocus::PlayKeys() {
    auto* play = engine().FindFirst<IKeyboardPlay>();
    if (!play) return;
    std::vector<std::string> keys = engine().input().keysDown;
    for (const std::string& key : keys)
        if (play->OnKey(key)) engine().TakeKeyDown(key);
}

void KeyboardFocus::PanelKeys(const std::vector<Button*>& buttons) {
    std::vector<std::string> keys = engine().input().keysDown;
    bool clicked = false;
    for (const std::string& key : keys) {
        if (!IsFocusKey(key)) continue;
        engine().TakeKeyDown(key);
        // After a click every panel may have changed: the frame's other focus keys are dropped.
        if (clicked || buttons.empty()) continue;
        Button* now = focused_.get();
        // The first key only shows where the focus is.
        if (!now) {
            focused_ = key == "shift-tab" ? buttons.back() : buttons.front();
            continue;
        }
        if (key == "enter" || key == "space") {
            now->Click();
            clicked = true;
            continue;
        }
        size_t i =
            static_cast<size_t>(std::find(buttons.begin(), buttons.end(), now) - buttons.begin());
        size_t n = buttons.size();
        if (key == "tab")
            now = buttons[(i + 1) % n];
        else if (key == "shift-tab")
            now = buttons[(i + n - 1) % n];
        else if (Button* next = Nearest(buttons, *now,
                                        key == "left"    ? Vec2{-1, 0}
                                        : key == "right" ? Vec2{1, 0}
                                        : key == "up"    ? Vec2{0, 1}
                                                         : Vec2{0, -1}))
            now = next;
        focused_ = now;
    }
}

void KeyboardFocus::DrawRing() {
    Button* b = focused_.get();
    if (!ring) return;
    ring->SetActive(b != nullptr);
    if (!b) return;
    Vec3 s = b->object().lossyScale();
    float w = std::abs(b->size.x * s.x), h = std::abs(b->size.y * s.y);
    focusedAt_ = Centre(*b);
    ring->SetPosition(b->object().position());
    // The band against the button is the one that stands out from it.
    const UIImage* face = b->object().Get<UIImage>();
    bool darkInside = face && Contrast(face->color, darkColor) > Contrast(face->color, lightColor);
    for (size_t i = 0; i < bands_.size(); ++i) {
        UIImage& bar = *bands_[i];
        bool inner = i < 4;
        float offset = inner ? 0 : innerWidth, t = inner ? innerWidth : outerWidth;
        float halfW = w / 2 + offset + t / 2, halfH = h / 2 + offset + t / 2;
        float longW = w + 2 * (offset + t), longH = h + 2 * (offset + t);
        Vec2 at[] = {{0, halfH}, {0, -halfH}, {-halfW, 0}, {halfW, 0}};
        Vec2 size[] = {{longW, t}, {longW, t}, {t, longH}, {t, longH}};
        bar.object().localPosition = {at[i % 4].x, at[i % 4].y, 0};
        bar.size = size[i % 4];
        bar.color = inner == darkInside ? darkColor : lightColor;
        bar.order = b->order + 5;
    }
}

void KeyboardFocus::Report(nlohmann::json& state) const {
    const Button* b = focused_.get();
    state["focus"] = b ? nlohmann::json(b->object().name) : nlohmann::json(nullptr);
}
