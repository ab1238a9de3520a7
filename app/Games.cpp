// The rows of the game table: what an editor would keep in each game's scene settings.
#include "app/Games.h"

#include <memory>

#include "app/TesraScene.h"
#include "app/TetrisScene.h"
#include "shell/MainMenuController.h"

// The table is built at the first call and lives until the program ends, so references to its
// rows, such as those OtherGame returns, stay valid.
const std::vector<Game>& Games() {
    static const std::vector<Game> games = {
        {"TetrisGame",
         {.title = "Block Puzzle",
          .demoPages =
              {"Drag a piece from the tray onto the board.\nKeys: 1-3 pick, arrows move, Enter "
               "drops.",
               "Fill a whole row or column to clear it.\nMore lines at once score more.",
               "A new tray comes when all three are placed.\nNo room for any piece ends the game."},
          .progressSection = "",
          .demoPictures = {{"#.......", "#..++...", "##..+...", "##..+..#"},
                           {"#.##..#.", "++++++++", "##.#.##."},
                           {"++  +  ++", "+   +   +", "    +    "}}},
         "Try Block Puzzle in Puzzle Duo!",
         &MainMenuController::LoadTetrisGame,
         [] {
             // The play list is loaded when prepare is called, not when the table is built. The
             // builder shares ownership of it, so every later build of the board uses the same
             // list without loading it again.
             auto playList = std::make_shared<const BP_BlockPatterns>(LoadTetrisPlayList());
             return Game::BoardBuilder([playList](Engine& e, ShellScene& shell) {
                 BuildTetrisBoard(e, shell, *playList);
             });
         }},
        {"TesraGame",
         {.title = "2048 Levels",
          .demoPages =
              {"Swipe to slide every tile to one side.\nThe arrow keys slide them too.",
               "Two equal tiles merge into the next level\nand score that level.",
               "A new 1 appears after every move.\nA full grid with no pair ends the game."},
          .progressSection = "2048_",
          .demoPictures = {{".1.. 1...", "..2.>2...", "1... 1...", "...1 1..."},
                           {"11..>2...", ".2.2 3...", ".... ....", ".... ...."},
                           {"2.1.>21..", ".... ....", ".... ....", ".... ...1"}}},
         "Try 2048 Levels in Puzzle Duo!",
         &MainMenuController::LoadTesraGame,
         [] { return Game::BoardBuilder(BuildTesraBoard); }},
    };
    return games;
}

// Takes the row after the matching one and wraps at the end: with two rows, the scene at index 1
// gives (1 + 1) % 2 = 0, the first row.
const Game& OtherGame(const std::string& scene) {
    const auto& games = Games();
    for (size_t i = 0; i < games.size(); ++i)
        if (games[i].scene == scene) return games[(i + 1) % games.size()];
    // A scene name that is not in the table falls back to the first row, so the table must never
    // be empty.
    return games.front();
}
