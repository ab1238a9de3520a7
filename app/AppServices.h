// Picks the outside-world services for this run: desktop implementations, headless variants.
#pragma once

#include <filesystem>
#include <memory>

#include "app/Settings.h"
#include "platform/ScriptRunner.h"

class Engine;
class BuiltInAdNetwork;
class DesktopNetwork;
class Modules;
class ReminderScheduler;
class StoreUrlOpener;
class SystemUrlOpener;

class AppServices {
  public:
    // The network is started from `modules` at the first request; they outlive the services.
    AppServices(Engine& engine, const Settings& settings, const std::filesystem::path& dataDir,
                bool headless, Modules& modules);
    ~AppServices();
    ScriptRunner::AdsCommand AdsCommand();

  private:
    std::unique_ptr<BuiltInAdNetwork> ads_;
    std::unique_ptr<SystemUrlOpener> urlOpener_;
    std::unique_ptr<StoreUrlOpener> storeOpener_;  // desktop windows only
    std::unique_ptr<ReminderScheduler> reminders_;
    std::unique_ptr<DesktopNetwork> network_;
};
