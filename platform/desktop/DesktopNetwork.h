// The desktop's online services in one bundle, put into the engine's services and pumped from
// its frame loop: web loader, remote configuration, realtime database, analytics file and
// installed-app check.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/desktop/AnalyticsFile.h"
#include "platform/desktop/CurlWebLoader.h"
#include "platform/desktop/DesktopEntryAppCheck.h"
#include "platform/desktop/EventStreamDatabase.h"
#include "platform/desktop/HttpRemoteConfig.h"

class Engine;

class DesktopNetwork {
  public:
    // Empty addresses mean no remote configuration and no database: nothing goes on the
    // network for them. `pictures` decodes what the web loader loads; it outlives the bundle. A
    // `caFile` names the authorities trusted instead of the system's.
    DesktopNetwork(const std::string& remoteConfigUrl, const std::string& databaseUrl,
                   const std::filesystem::path& dataDir, Engine& engine, PictureCodec& pictures,
                   const std::string& caFile = "");
    // Takes the services back out of the engine.
    ~DesktopNetwork();
    DesktopNetwork(const DesktopNetwork&) = delete;
    DesktopNetwork& operator=(const DesktopNetwork&) = delete;

    CurlWebLoader web;
    HttpRemoteConfig remoteConfig;
    EventStreamDatabase database;
    AnalyticsFile analytics;
    DesktopEntryAppCheck installedApps;

  private:
    Engine& engine_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);  // the pump outlives the bundle
};

std::unique_ptr<DesktopNetwork> MakeDesktopNetwork(const std::string& remoteConfigUrl,
                                                   const std::string& databaseUrl,
                                                   const std::filesystem::path& dataDir,
                                                   Engine& engine, PictureCodec& pictures,
                                                   const std::string& caFile = "");
