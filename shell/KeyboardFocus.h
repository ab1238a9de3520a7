// Play without a pointer. While no board is in play (the menu, a panel, the how-to pages, a
// full-screen ad), Tab, Shift+Tab and the arrows move a focus ring among the buttons a click
// could reach, and Enter or Space presses the focused one. While a board is in play the keys go
// to the game first (IKeyboardPlay), and what it leaves is seen by the rest of the frame.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/StateReporter.h"

class Button;
class UIImage;

class KeyboardFocus : public Behaviour, public StateReporter {
  public:
    // Scene settings. The ring is two bands round the focused button, a dark and a light one:
    // the one against the button stands out from the button, and one of them from whatever lies
    // around, in either look. `ring` is the object the bands are made under.
    SceneObject* ring = nullptr;
    Color darkColor;
    Color lightColor;
    float innerWidth = 0.07f;  // world units
    float outerWidth = 0.05f;

    void OnCreate() override;
    void OnFrame() override;
    void Report(nlohmann::json& state) const override;

    // The buttons a click could reach now, in hierarchy order: shown, interactable, and on top
    // where their centre is.
    std::vector<Button*> Reachable() const;

  private:
    bool IsReachable(const Button& b) const;
    bool BoardInPlay() const;
    void PlayKeys();
    void PanelKeys(const std::vector<Button*>& buttons);
    void DrawRing();

    Ref<Button> focused_;
    Vec2 focusedAt_;               // where the focused button was last drawn
    bool keyboardInUse_ = false;   // keys came since the pointer was last pressed
    std::vector<UIImage*> bands_;  // inner top, bottom, left, right, then the outer ones
};
