// The width is an estimate from the character count: the fonts' glyphs average about 0.62 of
// the line height, and the plate keeps half a line to spare on each side.
#include "app/TextPlate.h"

#include <algorithm>

#include "platform/Drawables.h"

float TextPlate::Width(size_t characters, float size) {
    return static_cast<float>(characters) * size * 0.62f + size;
}

Vec2 TextPlate::PlateSize() const {
    // Characters, not bytes: continuation bytes of UTF-8 do not count.
    size_t characters =
        static_cast<size_t>(std::count_if(text->text.begin(), text->text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    return {Width(characters, text->size), text->size * 1.5f};
}

double TextPlate::SecondsUntilDue() const {
    return text && plate && plate->size != PlateSize() ? 0 : kNothingDue;
}

void TextPlate::OnFrame() {
    if (!text || !plate) return;
    plate->size = PlateSize();
}
