// Parts and their changes.
#include "platform/sdl/SdlParts.h"

#include <algorithm>

namespace {

// The looks in order; false when one comes twice.
bool SortedLooks(const std::vector<SdlPart>& parts, std::vector<uint64_t>& looks) {
    looks.clear();
    for (const SdlPart& part : parts)
        looks.push_back(part.look);
    // Sorting puts equal looks side by side, which is how adjacent_find spots a repeat, and leaves
    // the list ready for the binary search in Staying.
    std::sort(looks.begin(), looks.end());
    return std::adjacent_find(looks.begin(), looks.end()) == looks.end();
}

// The looks of `parts` that `others` has too, in drawing order; the boxes of the rest go to
// `changed`.
std::vector<uint64_t> Staying(const std::vector<SdlPart>& parts,
                              const std::vector<uint64_t>& others, std::vector<SDL_Rect>& changed) {
    std::vector<uint64_t> staying;
    for (const SdlPart& part : parts) {
        if (std::binary_search(others.begin(), others.end(), part.look))
            staying.push_back(part.look);
        else if (!SDL_RectEmpty(&part.box))
            changed.push_back(part.box);
    }
    return staying;
}

}  // namespace

bool TouchesAny(const SDL_Rect& box, const std::vector<SDL_Rect>& boxes) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const SDL_Rect& other) { return SDL_HasIntersection(&box, &other); });
}

// A union can reach a box that an earlier comparison passed over, so passes repeat until one joins
// nothing. With x spans 0-10, 20-30 and 5-25 in one row, the first pass makes 0-25 and 20-30, and
// the second makes 0-30.
void JoinTouching(std::vector<SDL_Rect>& boxes) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size();) {
                if (SDL_HasIntersection(&boxes[i], &boxes[j])) {
                    SDL_UnionRect(&boxes[i], &boxes[j], &boxes[i]);
                    // The last box fills the gap, so j stays where it is and tests that box next.
                    boxes[j] = boxes.back();
                    boxes.pop_back();
                    joined = true;
                } else {
                    ++j;
                }
            }
        }
    }
}

bool FindChanges(const std::vector<SdlPart>& before, const std::vector<SdlPart>& after,
                 std::vector<SDL_Rect>& changed) {
    std::vector<uint64_t> looksBefore, looksAfter;
    if (!SortedLooks(before, looksBefore) || !SortedLooks(after, looksAfter)) return false;
    std::vector<uint64_t> stayingBefore = Staying(before, looksAfter, changed);
    // Going from looks A B C to A C D leaves A C on both sides, and the boxes of B and D are the
    // changes. Going from A B to B A leaves different sequences, so the answer is false.
    return stayingBefore == Staying(after, looksBefore, changed);
}
