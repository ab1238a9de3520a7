// Dealing a tray: the shape and colour drawn for each of the three slots.
#pragma once

#include <array>
#include <functional>

struct BP_BlockDeal {
    int pattern = 0;    // index into the play list
    int colorCode = 0;  // index into the piece colours

    bool operator==(const BP_BlockDeal&) const = default;
};

// Uniform integer in [min, maxExclusive), the engine's shared generator.
using BP_Range = std::function<int(int min, int maxExclusive)>;

// Draws slot 0's shape, slot 0's colour, slot 1's shape and so on, so one generator
// replays the same tray. Throws std::invalid_argument if there is no shape or no colour.
std::array<BP_BlockDeal, 3> SpawnBlocks(int numberPatterns, int numberColors,
                                        const BP_Range& Range);
