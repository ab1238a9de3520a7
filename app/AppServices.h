// Picks the outside-world services for this run: desktop implementations, headless variants.
#pragma once

#include <filesystem>
#include <memory>

#include "app/Settings.h"
#include "platform/ScriptRunner.h"

class Engine;
class BuiltInAdNetwork;
class DesktopNetwork;
class PictureCodec;
class ReminderScheduler;
class StoreUrlOpener;
class SystemUrlOpener;

class AppServices {
  public:
    AppServices(Engine& engine, const Settings& settings, const std::filesystem::path& dataDir,
                bool headless);
    ~AppServices();
    ScriptRunner::AdsCommand AdsCommand();

  private:
    std::unique_ptr<BuiltInAdNetwork> ads_;
    std::unique_ptr<SystemUrlOpener> urlOpener_;
    std::unique_ptr<StoreUrlOpener> storeOpener_;  // desktop windows only
    std::unique_ptr<ReminderScheduler> reminders_;
    std::unique_ptr<PictureCodec> pictures_;  // before the network, whose loader uses it
    std::unique_ptr<DesktopNetwork> network_;
};
