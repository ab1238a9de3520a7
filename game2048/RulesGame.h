// A whole 2048 game without a scene: grid, new tiles, score and end of game.
#pragma once

#include <cstdint>
#include <variant>

#include "game2048/InputDirection.h"
#include "game2048/ItemArray.h"

namespace game2048 {

// Plays by the controller's rules, minus presentation, saving and the continue. Tiles carry
// no scene object.
class RulesGame {
  public:
    using Grid = ItemArray<std::monostate>;

    // A new game: two "1" tiles in random cells; seed drives the grid's generator.
    explicit RulesGame(std::uint32_t seed);

    // Makes the move; a move that changed the grid scores its merges and adds one "1" tile.
    // Returns whether the grid changed. Ignored once the game is over.
    bool Move(InputDirection direction);

    const Grid& Matrix() const { return matrix; }
    int Score() const { return score; }
    bool IsGameOver() const { return isGameOver; }

  private:
    void CreateNewItem();

    Grid matrix;
    int score = 0;
    bool isGameOver = false;
};

}  // namespace game2048
