// The rules state of one 2048 game: the grid, its new tiles, the score and the end. The
// controller plays it and keeps the tiles on screen in step with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game2048/InputDirection.h"
#include "game2048/ItemArray.h"

namespace game2048 {

// Each tile carries a number of its own, so a view can tell which of its objects a movement
// record moves; the rules know nothing of what shows a tile.
class RulesGame {
  public:
    using Tile = int;
    using Grid = ItemArray<Tile>;
    using Record = ItemMovementDetails<Tile>;

    // An empty grid; seed drives the draws of new tiles' cells.
    explicit RulesGame(std::uint32_t seed);

    // A tile of `value` in the empty cell (row, column), or in a random empty cell when none
    // is given. None when the grid is full.
    std::optional<Item<Tile>> AddTile(int value, std::optional<int> row = std::nullopt,
                                      std::optional<int> column = std::nullopt);
    // Slides and merges every tile toward `direction`; each merge scores the value it made.
    // The records say what moved, in the order to show it; none when nothing changed. The new
    // tile that follows a changing move is the caller's AddTile, once the move has been shown.
    std::vector<Record> Move(InputDirection direction);
    // Empties the bottom row; the tiles taken away, left to right.
    std::vector<Tile> Continue();

    // Every cell full and no two side neighbours equal.
    bool IsGameOver() const;
    int TileCount() const;
    // The saved board text of the grid.
    std::string SavedText() const;
    const Grid& Matrix() const { return matrix; }
    int Score() const { return score; }
    // A score that cannot grow past the largest int, whatever a stored score held.
    void SetScore(int value) { score = value; }

  private:
    Grid matrix;
    int score = 0;
    Tile nextTile = 0;
};

}  // namespace game2048
