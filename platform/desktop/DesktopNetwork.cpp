// The remote configuration keeps real time for its cache expiration, since it must hold across
// launches; analytics lines take the engine's wall clock like the rest of the app.
#include "platform/desktop/DesktopNetwork.h"

#include <algorithm>
#include <chrono>

#include "platform/Engine.h"

namespace {

int64_t SystemNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

DesktopNetwork::DesktopNetwork(const std::string& remoteConfigUrl, const std::string& databaseUrl,
                               const std::filesystem::path& dataDir, Engine& engine,
                               PictureCodec& pictures, const std::string& caFile)
    : web(pictures, {}, caFile, [&engine] { engine.Wake(); }),
      remoteConfig(remoteConfigUrl, dataDir / "remote_config.json",
                   dataDir / "remote_config_active.json", web, engine.log, SystemNowMs),
      database(databaseUrl, {}, caFile, [&engine] { engine.Wake(); }),
      analytics(dataDir / "analytics.jsonl", engine.log,
                [&engine] { return engine.wallClockMs(); }),
      installedApps(DesktopEntryAppCheck::DataDirsFromEnvironment()),
      engine_(engine) {
    Services& s = engine.services;
    s.persistentDataPath = dataDir;
    s.web = &web;
    s.remoteConfig = &remoteConfig;
    s.database = &database;
    s.analytics = &analytics;
    s.installedApps = &installedApps;
    std::weak_ptr<char> alive = alive_;
    engine.AddPump(
        [this, alive] {
            if (alive.expired()) return;
            web.Pump();
            remoteConfig.Pump();
            database.Pump();
        },
        [this, alive] {
            if (alive.expired()) return Behaviour::kNothingDue;
            return std::min({web.SecondsUntilDue(), remoteConfig.SecondsUntilDue(),
                             database.SecondsUntilDue()});
        });
}

DesktopNetwork::~DesktopNetwork() {
    Services& s = engine_.services;
    if (s.web == &web) s.web = nullptr;
    if (s.remoteConfig == &remoteConfig) s.remoteConfig = nullptr;
    if (s.database == &database) s.database = nullptr;
    if (s.analytics == &analytics) s.analytics = nullptr;
    if (s.installedApps == &installedApps) s.installedApps = nullptr;
}

std::unique_ptr<DesktopNetwork> MakeDesktopNetwork(const std::string& remoteConfigUrl,
                                                   const std::string& databaseUrl,
                                                   const std::filesystem::path& dataDir,
                                                   Engine& engine, PictureCodec& pictures,
                                                   const std::string& caFile) {
    return std::make_unique<DesktopNetwork>(remoteConfigUrl, databaseUrl, dataDir, engine, pictures,
                                            caFile);
}
