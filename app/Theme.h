// Keeps the shell's panels, cards, texts and quiet buttons in the look of the camera background.
#pragma once

#include <optional>

#include "platform/Behaviour.h"
#include "platform/Math.h"

class Camera;

// On the canvas. The light switch only sets the camera background; when that changes, every
// interface image and text below the canvas that wears a colour of the other look's palette
// takes the same role's colour in the look now in force. Other colours (the games' boards,
// tiles and pictures) are left as they are.
class Theme : public Behaviour {
  public:
    struct Look {
        Color text, quiet, panel;
    };
    // The shell's palette as it is, and its counterpart for a dark background.
    static const Look kLight;
    static const Look kDark;

    Camera* camera = nullptr;

    void OnFrame() override;
    // Dark when the background is closer to black than to white.
    static bool IsDark(Color background);

  private:
    void Recolour(const Look& from, const Look& to);
    std::optional<Color> seen_;  // the background the colours were last set for
};
