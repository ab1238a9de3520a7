// The shell every game scene shares: menu, in-game bar, panels, how-to-play, sound, camera.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Engine;
class EndPanelNote;
class MainMenuController;
class SceneController;
class SceneObject;
class ScreenFit;

struct ShellLook {
    std::string title;                   // the game's name on the menu
    std::vector<std::string> demoPages;  // how-to-play texts, one page each
    std::string progressSection;         // where the game keeps its progress in the store
    // How-to-play pictures, one per page, as rows of cells: '.' empty, '#' placed, '+' what the
    // page is about (the piece, the line), '1' to '9' a tile of that level, ' ' no cell.
    std::vector<std::vector<std::string>> demoPictures;
};

// The game the menu offers beside this one: its name and the control that loads it.
struct OtherGameLink {
    std::string title;
    void (MainMenuController::*load)() = nullptr;
};

// What the game in the board panel offers to the shell's controls.
struct GameHooks {
    std::function<void()> restart;
    std::function<void()> continueWithAds;
};

struct ShellScene {
    SceneController* controller = nullptr;
    SceneObject* panelBoard = nullptr;
    ScreenFit* fit = nullptr;          // where the game's parts follow the window's shape
    EndPanelNote* endNote = nullptr;   // the game may tell it the highest level reached
    std::shared_ptr<GameHooks> hooks;  // filled in by the game's scene part
};

ShellScene BuildShell(Engine& engine, const ShellLook& look, const OtherGameLink& other);
