// Scene assembly: what an editor would keep in scene files.
#include "app/Scenes.h"

#include <memory>

#include "app/ShellScene.h"
#include "app/TesraScene.h"
#include "app/TetrisScene.h"
#include "platform/Engine.h"
#include "shell/DataManager.h"

namespace {

// The values are matched to the fields of ShellLook by position, so a field added or moved there
// has to be followed in both looks.
const ShellLook kTetrisLook{
    "Block Puzzle",
    {"Drag a piece from the tray onto the board.",
     "Fill a whole row or column to clear it.\nMore lines at once score more.",
     "A new tray comes when all three are placed.\nNo room for any piece ends the game."},
    "Play 2048 Levels",
    true,
    "",
    {{"#.......", "#..++...", "##..+...", "##..+..#"},
     {"#.##..#.", "++++++++", "##.#.##."},
     {"++  +  ++", "+   +   +", "    +    "}}};

const ShellLook kTesraLook{
    "2048 Levels",
    {"Swipe to slide every tile to one side.",
     "Two equal tiles merge into the next level\nand score that level.",
     "A new 1 appears after every move.\nA full grid with no pair ends the game."},
    "Play Block Puzzle",
    false,
    "2048_",
    {{".1.. 1...", "..2.>2...", "1... 1...", "...1 1..."},
     {"11..>2...", ".2.2 3...", ".... ....", ".... ...."},
     {"2.1.>21..", ".... ....", ".... ....", ".... ...1"}}};

}  // namespace

// Only registers builders: the shells and boards are made when the engine runs them. The shared
// progress is copied before any scene is registered, so no scene built from here can run ahead of
// it.
void RegisterScenes(Engine& engine, const Settings&) {
    DataManager::CopySharedProgressTo(kTesraLook.progressSection);
    // Read once at start-up, so a broken play list stops the app before anything is shown.
    auto playList = std::make_shared<const BP_BlockPatterns>(LoadTetrisPlayList());
    // The lambda holds its own share of the play list, as it runs after this function has
    // returned.
    engine.RegisterScene("TetrisGame", [playList](Engine& e) {
        // The shell comes first because the board builder works on the shell it is given.
        ShellScene shell = BuildShell(e, kTetrisLook);
        BuildTetrisBoard(e, shell, *playList);
    });
    engine.RegisterScene("TesraGame", [](Engine& e) {
        ShellScene shell = BuildShell(e, kTesraLook);
        BuildTesraBoard(e, shell);
    });
}
