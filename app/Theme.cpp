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

// The role `c` plays in `from`, as its colour in `to`; null when it plays none.
const Color* Counterpart(Color c, const Theme::Look& from, const Theme::Look& to) {
    // The light look's board and well share a colour: sprites sort them out below.
    if (c == from.text) return &to.text;
    if (c == from.quiet) return &to.quiet;
    if (c == from.panel) return &to.panel;
    if (c == from.muted) return &to.muted;
    if (c == from.boardCell) return &to.boardCell;
    if (c == from.board) return &to.board;
    return nullptr;
}

const Color* SpriteCounterpart(const SpriteRenderer& s, const Theme::Look& from,
                               const Theme::Look& to) {
    if (s.object().name == Theme::kWellName) return s.color == from.well ? &to.well : nullptr;
    if (s.color == from.board) return &to.board;
    return Counterpart(s.color, from, to);
}

}  // namespace

bool Theme::IsDark(Color background) {
    return 0.2126f * background.r + 0.7152f * background.g + 0.0722f * background.b < 0.5f;
}

double Theme::SecondsUntilDue() const {
    if (!camera) return kNothingDue;
    bool dark = IsDark(camera->backgroundColor);
    if (dark != wasDark_) return 0;
    if (!dark) return kNothingDue;
    // Something taken from a pool since the last step may still wear the light look.
    std::vector<UIText*> texts;
    object().GetAllInChildren(texts, true);
    for (const UIText* t : texts)
        if (Counterpart(t->color, kLight, kDark)) return 0;
    std::vector<UIImage*> images;
    object().GetAllInChildren(images, true);
    for (const UIImage* i : images)
        if (Counterpart(i->color, kLight, kDark)) return 0;
    std::vector<SpriteRenderer*> sprites;
    object().GetAllInChildren(sprites, true);
    for (const SpriteRenderer* s : sprites)
        if (SpriteCounterpart(*s, kLight, kDark)) return 0;
    return kNothingDue;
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
        if (const Color* c = Counterpart(t->color, from, to)) t->color = *c;
    std::vector<UIImage*> images;
    object().GetAllInChildren(images, true);
    for (UIImage* i : images)
        if (const Color* c = Counterpart(i->color, from, to)) i->color = *c;
    std::vector<SpriteRenderer*> sprites;
    object().GetAllInChildren(sprites, true);
    for (SpriteRenderer* s : sprites)
        if (const Color* c = SpriteCounterpart(*s, from, to)) s->color = *c;
}
