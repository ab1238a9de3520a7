// The light and dark looks of the interface.
// Colours are matched exactly against the palette, so a look applied twice, or after the other,
// always lands on the same values, and the light look stays exactly as the scene made it.
#include "app/Theme.h"

#include <vector>

#include "app/SceneKit.h"
#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/SceneObject.h"

const Theme::Look Theme::kLight{kit::kPalette.text,       kit::kPalette.quiet,
                                kit::kPalette.panel,      kit::kPalette.muted,
                                {0.30f, 0.33f, 0.40f, 1}, {0.62f, 0.65f, 0.72f, 1},
                                {0.30f, 0.33f, 0.40f, 1}};
const Theme::Look Theme::kDark{{0.91f, 0.92f, 0.95f, 1}, {0.40f, 0.44f, 0.53f, 1},
                               {0.13f, 0.14f, 0.19f, 1}, {0.68f, 0.71f, 0.78f, 1},
                               {0.20f, 0.22f, 0.28f, 1}, {0.48f, 0.51f, 0.59f, 1},
                               {0.62f, 0.65f, 0.72f, 1}};

namespace {

void Swap(Color& c, const Theme::Look& from, const Theme::Look& to) {
    // The light look's board and well share a colour: sprites sort them out below.
    if (c == from.text)
        c = to.text;
    else if (c == from.quiet)
        c = to.quiet;
    else if (c == from.panel)
        c = to.panel;
    else if (c == from.muted)
        c = to.muted;
    else if (c == from.boardCell)
        c = to.boardCell;
    else if (c == from.board)
        c = to.board;
}

void SwapSprite(Color& c, const Theme::Look& from, const Theme::Look& to, bool well) {
    if (well) {
        if (c == from.well) c = to.well;
    } else if (c == from.board)
        c = to.board;
    else
        Swap(c, from, to);
}

}  // namespace

bool Theme::IsDark(Color background) {
    return 0.2126f * background.r + 0.7152f * background.g + 0.0722f * background.b < 0.5f;
}

void Theme::OnFrame() {
    if (!camera) return;
    bool dark = IsDark(camera->backgroundColor);
    // Everything is made in the light look, so in it there is work only when the look has just
    // come back; in the dark one, cells come back from their pools light at any frame.
    if (!dark && !wasDark_) return;
    wasDark_ = dark;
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
    std::vector<SpriteRenderer*> sprites;
    object().GetAllInChildren(sprites, true);
    for (SpriteRenderer* s : sprites)
        SwapSprite(s->color, from, to, s->object().name == kWellName);
}
