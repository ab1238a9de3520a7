// Camera fitting. Windows of the 9:16 shape and wider keep the camera exactly as the layouts
// of the games expect; only narrower ones change it.
#include "app/ScreenFit.h"

#include "platform/Controls.h"
#include "platform/Engine.h"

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

void ScreenFit::Fit(bool arrangeAnyway) {
    if (!camera) return;
    int w = engine().screenWidth(), h = engine().screenHeight();
    camera->orthographicSize = OrthographicSize(w, h);
    bool landscape = w > h;
    float halfWidth =
        h > 0 ? camera->orthographicSize * static_cast<float>(w) / static_cast<float>(h) : 0;
    float halfHeight = camera->orthographicSize;
    if (!arrangeAnyway && landscape == landscape_ && halfWidth == halfWidth_ &&
        halfHeight == halfHeight_)
        return;
    landscape_ = landscape;
    halfWidth_ = halfWidth;
    halfHeight_ = halfHeight;
    for (auto& arrange : arrangements)
        arrange(landscape, halfWidth, halfHeight);
}
