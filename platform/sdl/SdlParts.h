// What a frame draws, part by part, and where two frames of parts differ.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

// One thing a frame draws, in drawing order: a fingerprint of everything that decides its
// pixels, and the window pixels it may touch (empty when it touches none).
struct SdlPart {
    uint64_t look;
    SDL_Rect box;
};

bool TouchesAny(const SDL_Rect& box, const std::vector<SDL_Rect>& boxes);

// Joins boxes that meet until none do, so drawing in each covers every pixel once and skips what
// lies between them.
void JoinTouching(std::vector<SDL_Rect>& boxes);

// Adds to `changed` the boxes of the parts that only one of `before` and `after` draws: the only
// pixels where their pictures can differ, as long as the parts both draw come in the same order.
// False when they do not, or when a look comes twice: then any pixel may differ.
bool FindChanges(const std::vector<SdlPart>& before, const std::vector<SdlPart>& after,
                 std::vector<SDL_Rect>& changed);
