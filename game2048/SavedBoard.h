// The saved board text stored under the key "level": its writer and its checked reader.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game2048/Globals.h"
#include "game2048/ItemArray.h"

namespace game2048 {

// Rows lines joined by "\n" (row 0 first, no line feed after the last), each of Columns
// fields joined by "|" (column 0 first); a field is a tile's value in decimal or "X".
class SavedBoard {
  public:
    // A read board: the value of the tile to create in each cell, or none for an empty cell.
    using Values = std::array<std::array<std::optional<int>, Globals::Columns>, Globals::Rows>;

    // No tile can pass this level: every new tile is a 1, and a tile of level v needs v
    // tiles on the grid just before it is made.
    static constexpr int HighestValue = Globals::Rows * Globals::Columns;

    template <class Handle>
    static std::string Write(const ItemArray<Handle>& matrix) {
        std::string text;
        for (int row = 0; row < Globals::Rows; ++row) {
            if (row > 0) text += '\n';
            for (int column = 0; column < Globals::Columns; ++column) {
                if (column > 0) text += '|';
                const auto& cell = matrix(row, column);
                text += cell ? std::to_string(cell->Value) : "X";
            }
        }
        return text;
    }

    // None when the text is empty or has the wrong number of lines or fields: the caller
    // starts a new game. The text is checked whole before anything is returned.
    // A field becomes a tile when it is a decimal integer (surrounding white space and a sign
    // allowed) from 1 to HighestValue; any other field leaves its cell empty, since the game
    // never writes one and such a value would break the colour lookup or overflow the score.
    static std::optional<Values> Read(std::string_view text);
};

}  // namespace game2048
