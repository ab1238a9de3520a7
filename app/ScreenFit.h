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
    // Due when the window's size has changed since the last fit.
    double SecondsUntilDue() const override;

    // The camera size that shows the 9:16 world whole in a window of this many pixels.
    static float OrthographicSize(int width, int height);

  private:
    // What a window shows: whether it is landscape, and its visible half sizes in world units.
    struct View {
        bool landscape = false;
        float halfWidth = 0;
        float halfHeight = 0;
        friend bool operator==(const View&, const View&) = default;
    };
    View Wanted() const;
    void Fit(bool arrangeAnyway);
    View view_;
};
