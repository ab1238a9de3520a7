// The games of the app, one row each. A new game is its folder, its scene part and one row here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ShellScene.h"

class Engine;
class MainMenuController;

struct Game {
    using BoardBuilder = std::function<void(Engine&, ShellScene&)>;

    std::string scene;  // the name the scene is loaded by
    ShellLook look;     // the shell as this game shows it
    // The line the built-in ads show of this game while another one is played.
    std::string promotion;
    // The menu's control that loads this game.
    void (MainMenuController::*load)() = nullptr;
    // Reads what the board needs once, at start-up (so broken built-in data stops the app
    // before anything is shown), and gives the builder of the board panel.
    std::function<BoardBuilder()> prepare;
};

// In the order the menu offers them: each game's menu offers the next one, the last the first.
const std::vector<Game>& Games();
// The game that the game of `scene` offers and its ads promote.
const Game& OtherGame(const std::string& scene);
