// One movement record of a move: what the presentation animates, in list order.
#pragma once

#include <optional>
#include <utility>

namespace game2048 {

template <class Handle>
struct ItemMovementDetails {
    ItemMovementDetails(int newRow, int newColumn, Handle goToAnimatePosition,
                        std::optional<Handle> goToAnimateScale)
        : GOToAnimateScale(std::move(goToAnimateScale)),
          GOToAnimatePosition(std::move(goToAnimatePosition)),
          NewRow(newRow),
          NewColumn(newColumn) {}

    // Only for a merge: the object of the absorbed tile, which has left the grid.
    std::optional<Handle> GOToAnimateScale;
    // The tile that moved, or for a merge the survivor that stays with the raised value.
    Handle GOToAnimatePosition;
    // Destination of a move, or the survivor's cell of a merge.
    int NewRow;
    int NewColumn;
};

}  // namespace game2048
