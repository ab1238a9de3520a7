// The browser's online services in one bundle, put into the engine's services and pumped from
// its frame loop: fetch loader, remote configuration, realtime database, analytics file and
// installed-app check.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/desktop/AnalyticsFile.h"
#include "platform/desktop/HttpRemoteConfig.h"
#include "platform/web/EventSourceDatabase.h"
#include "platform/web/FetchWebLoader.h"
#include "platform/web/WebAppCheck.h"

class Engine;

class WebNetwork {
  public:
    // Empty addresses mean no remote configuration and no database. `pictures` decodes what
    // the loader loads; it outlives the bundle.
    WebNetwork(const std::string& remoteConfigUrl, const std::string& databaseUrl,
               const std::filesystem::path& dataDir, Engine& engine, PictureCodec& pictures);
    // Takes the services back out of the engine.
    ~WebNetwork();
    WebNetwork(const WebNetwork&) = delete;
    WebNetwork& operator=(const WebNetwork&) = delete;

    FetchWebLoader web;
    HttpRemoteConfig remoteConfig;
    EventSourceDatabase database;
    AnalyticsFile analytics;
    WebAppCheck installedApps;

  private:
    Engine& engine_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);  // the pump outlives the bundle
};
