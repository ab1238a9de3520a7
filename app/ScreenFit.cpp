// Camera fitting. Windows of the 9:16 shape and wider keep the camera exactly as the layouts
// of the games expect; only narrower ones change it.
#include "app/ScreenFit.h"

#include "platform/Controls.h"
#include "platform/Engine.h"

// Narrow windows get a taller view so that the visible width stays that of 9:16. At 900 by 1600
// both products are 14400 and the size is kept; at 900 by 2000 it grows by 18000 / 14400 = 1.25.
float ScreenFit::OrthographicSize(int width, int height) {
    if (width <= 0 || height <= 0 || width * 16 >= height * 9) return kOrthographicSize;
    return kOrthographicSize * 9.f * static_cast<float>(height) /
           (16.f * static_cast<float>(width));
}

void ScreenFit::OnCreate() {
    if (camera)
        camera->orthographicSize =
            OrthographicSize(engine().screenWidth(), engine().screenHeight());
}

ScreenFit::View ScreenFit::Wanted() const {
    int w = engine().screenWidth(), h = engine().screenHeight();
    float size = OrthographicSize(w, h);
    return {w > h, h > 0 ? size * static_cast<float>(w) / static_cast<float>(h) : 0, size};
}

double ScreenFit::SecondsUntilDue() const {
    if (!camera) return kNothingDue;
    View wanted = Wanted();
    // The camera's own size is compared too, so a change made to it elsewhere also makes a step
    // due.
    return camera->orthographicSize != wanted.halfHeight || wanted != view_ ? 0 : kNothingDue;
}

void ScreenFit::Fit(bool arrangeAnyway) {
    if (!camera) return;
    View wanted = Wanted();
    // Set before the early return, so the camera is corrected even when the view is unchanged and
    // nothing needs arranging.
    camera->orthographicSize = wanted.halfHeight;
    if (!arrangeAnyway && wanted == view_) return;
    view_ = wanted;
    for (auto& arrange : arrangements)
        arrange(view_.landscape, view_.halfWidth, view_.halfHeight);
}
