// Keeps the whole game in view whatever the window's shape.
#pragma once

#include <functional>
#include <vector>

#include "platform/Behaviour.h"

class Camera;

// On the camera. The scenes are laid out for a world 10 units high and at least 5.625 wide
// (9:16). A window narrower than that sees more height instead of losing its sides; any other
// shape sees the 10 units of height and more width. Each arrangement step is told when the
// window turns landscape or portrait, or its visible size changes.
class ScreenFit : public Behaviour {
  public:
    static constexpr float kOrthographicSize = 5;

    Camera* camera = nullptr;
    // Called with whether the window is landscape and the visible half width and half height
    // in world units.
    std::vector<std::function<void(bool landscape, float halfWidth, float halfHeight)>>
        arrangements;

    void OnCreate() override;
    void OnFirstFrame() override { Fit(true); }
    void OnFrame() override { Fit(false); }

    // The camera size that shows the 9:16 world whole in a window of this many pixels.
    static float OrthographicSize(int width, int height);

  private:
    void Fit(bool arrangeAnyway);
    bool landscape_ = false;
    float halfWidth_ = 0;
    float halfHeight_ = 0;
};
