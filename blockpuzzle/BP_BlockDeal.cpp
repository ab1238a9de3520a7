// Tray deal.
#include "blockpuzzle/BP_BlockDeal.h"

#include <stdexcept>

std::array<BP_BlockDeal, 3> SpawnBlocks(int numberPatterns, int numberColors,
                                        const BP_Range& Range) {
    // Checked before the first draw, so a refused deal leaves the generator where it was.
    if (numberPatterns < 1 || numberColors < 1) {
        throw std::invalid_argument("SpawnBlocks needs at least one shape and one colour");
    }
    std::array<BP_BlockDeal, 3> deal;
    for (BP_BlockDeal& slot : deal) {
        // Slots are drawn independently, so one tray can hold the same shape twice.
        slot.pattern = Range(0, numberPatterns);
        slot.colorCode = Range(0, numberColors);
    }
    return deal;
}
