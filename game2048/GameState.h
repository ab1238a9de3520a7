// The 2048 game's play state; a locked board is recorded in isGameOver, not here.
#pragma once

namespace game2048 {

// Only Playing is ever assigned: there is no winning tile.
enum class GameState { Playing = 0, Won = 1, GameOver = 2 };

}  // namespace game2048
