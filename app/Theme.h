// Keeps the shell's panels, cards, texts and quiet buttons in the look of the camera background.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

class Camera;

// On the canvas. The light switch only sets the camera background; every image, sprite and text
// below the canvas that wears a colour of the other look's palette takes the same role's colour
// in the look in force: at the frame the look changes, and every frame of the dark look (cells
// taken from a pool come back in the scene's colour). Other colours (pieces, tiles, pictures)
// are left as they are.
class Theme : public Behaviour {
  public:
    struct Look {
        Color text, quiet, panel, muted;
        Color board, boardCell;  // the 2048 backdrop and its empty cells
        Color well;              // under each block-puzzle cell, so an empty one stands out
    };
    // The shell's palette as it is, and its counterpart for a dark background.
    static const Look kLight;
    static const Look kDark;

    // The sprite under a block-puzzle cell is an object of this name.
    static constexpr const char* kWellName = "Well";

    Camera* camera = nullptr;

    void OnFrame() override;
    // Due when the look has changed, or in the dark look while anything still wears the light
    // one.
    double SecondsUntilDue() const override;
    // Dark when the background is closer to black than to white.
    static bool IsDark(Color background);

  private:
    void Recolour(const Look& from, const Look& to);

    bool wasDark_ = false;
};
