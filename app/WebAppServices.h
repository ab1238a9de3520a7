// Picks the outside-world services for a browser build: the page's own (fetch, EventSource,
// IndexedDB, window.open), or in the headless driver under node the same variants as the
// desktop's headless runs, so both print the same.
#pragma once

#include <filesystem>
#include <memory>

#include "app/Settings.h"
#include "platform/ScriptRunner.h"

class Engine;
class Modules;
class BuiltInAdNetwork;
class NotificationScheduler;
class PictureCodec;
class StoreUrlOpener;
class UrlOpener;
class WebNetwork;

class WebAppServices {
  public:
    WebAppServices(Engine& engine, const Settings& settings, const std::filesystem::path& dataDir,
                   bool headless, Modules& modules);
    ~WebAppServices();
    ScriptRunner::AdsCommand AdsCommand();

  private:
    std::unique_ptr<BuiltInAdNetwork> ads_;
    std::unique_ptr<UrlOpener> urlOpener_;
    std::unique_ptr<StoreUrlOpener> storeOpener_;       // the page only
    std::unique_ptr<NotificationScheduler> reminders_;  // headless only: a page has no reminder
    std::unique_ptr<PictureCodec> pictures_;            // before the network, whose loader uses it
    std::unique_ptr<WebNetwork> network_;
};
