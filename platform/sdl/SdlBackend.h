// The desktop backend: a real window, drawing, mouse, touch, keyboard and sound.
#pragma once

#include <cstdint>
#include <string>

#include "platform/headless/HeadlessDriver.h"

class Engine;

struct SdlOptions {
    int width = 540;
    int height = 960;
    std::string recordPath;      // write what the player does as a headless script
    std::string scriptPath;      // play a headless script in the window instead of the player
    std::string screenshotPath;  // with a script: save the window as PNG after it
    uint64_t seed = 0;
    HeadlessDriver::AdsCommand adsCommand;  // the script's `ads` lines
};

// Runs the window until it is closed; returns the exit status.
int RunSdl(Engine& engine, const SdlOptions& options);
