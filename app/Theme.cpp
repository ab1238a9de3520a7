// The light and dark looks of the interface.
// Colours are matched exactly against the palette, so a look applied twice, or after the other,
// always lands on the same values, and the light look stays exactly as the scene made it.
#include "app/Theme.h"

#include <vector>

#include "app/SceneKit.h"
#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/SceneObject.h"

const Theme::Look Theme::kLight{kit::kPalette.text, kit::kPalette.quiet, kit::kPalette.panel};
const Theme::Look Theme::kDark{
    {0.91f, 0.92f, 0.95f, 1}, {0.27f, 0.29f, 0.36f, 1}, {0.18f, 0.19f, 0.25f, 1}};

namespace {

void Swap(Color& c, const Theme::Look& from, const Theme::Look& to) {
    if (c == from.text)
        c = to.text;
    else if (c == from.quiet)
        c = to.quiet;
    else if (c == from.panel)
        c = to.panel;
}

}  // namespace

bool Theme::IsDark(Color background) {
    return 0.2126f * background.r + 0.7152f * background.g + 0.0722f * background.b < 0.5f;
}

void Theme::OnFrame() {
    if (!camera || seen_ == camera->backgroundColor) return;
    seen_ = camera->backgroundColor;
    bool dark = IsDark(*seen_);
    Recolour(dark ? kLight : kDark, dark ? kDark : kLight);
}

void Theme::Recolour(const Look& from, const Look& to) {
    std::vector<UIText*> texts;
    object().GetAllInChildren(texts, true);
    for (UIText* t : texts)
        Swap(t->color, from, to);
    std::vector<UIImage*> images;
    object().GetAllInChildren(images, true);
    for (UIImage* i : images)
        Swap(i->color, from, to);
}
