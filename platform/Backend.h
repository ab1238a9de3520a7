// What runs the engine's frames: a window, or a script with virtual clocks. `app/` picks one.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ScriptRunner.h"

class Engine;

struct BackendOptions {
    int width = 540;  // a window's size in pixels
    int height = 960;
    std::string scriptPath;      // the script to play; empty: standard input, or the player
    std::string recordPath;      // write what the player does as a script
    std::string screenshotPath;  // after a script played in a window, save the window as PNG
    uint64_t seed = 0;
    ScriptRunner::AdsCommand adsCommand;  // the script's `ads` lines
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Runs until the script ends or the window is closed; returns the exit status.
    virtual int Run(Engine& engine, const BackendOptions& options) = 0;
};
