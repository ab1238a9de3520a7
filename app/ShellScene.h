// The shell every game scene shares: menu, in-game bar, panels, how-to-play, sound, camera.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Engine;
class SceneController;
class SceneObject;

struct ShellLook {
    std::string title;                   // the game's name on the menu
    std::vector<std::string> demoPages;  // how-to-play texts, one page each
    std::string otherGameLabel;          // the menu control that loads the other scene
    bool otherGameIsTesra = true;
};

// What the game in the board panel offers to the shell's controls.
struct GameHooks {
    std::function<void()> restart;
    std::function<void()> continueWithAds;
};

struct ShellScene {
    SceneController* controller = nullptr;
    SceneObject* panelBoard = nullptr;
    std::shared_ptr<GameHooks> hooks;  // filled in by the game's scene part
};

ShellScene BuildShell(Engine& engine, const ShellLook& look);
