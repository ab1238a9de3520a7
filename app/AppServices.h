// Picks the outside-world services for this run: desktop implementations or headless ones.
#pragma once

#include <filesystem>

#include "app/Settings.h"
#include "platform/headless/HeadlessDriver.h"

class Engine;

class AppServices {
  public:
    AppServices(Engine& engine, const Settings& settings, const std::filesystem::path& dataDir,
                bool headless);
    HeadlessDriver::AdsCommand AdsCommand();

  private:
    Engine& engine_;
};
