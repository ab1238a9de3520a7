/*
 * Fills the engine's services with the app's identity, ad units and data folder, then makes the
 * built-in ad network and publishes it there. The caller owns the returned network; the services
 * hold only a raw pointer, so it has to outlive their use of it.
 */
#include "app/BuiltInAds.h"

#include "app/Games.h"
#include "platform/Engine.h"
#include "platform/desktop/BuiltInAdNetwork.h"
#include "services/GoogleAds.h"

std::unique_ptr<BuiltInAdNetwork> StartBuiltInAds(Engine& engine, const Settings& settings,
                                                  const std::filesystem::path& dataDir) {
    Services& s = engine.services;
    s.packageId = settings.packageId;
    s.storeUrl = settings.storeUrl;
    s.adUnits = {settings.bannerUnit, settings.interstitialUnit, settings.rewardedUnit};
    s.persistentDataPath = dataDir;

    BuiltInAdNetwork::Settings ads{settings.ads.fill, settings.ads.loadSeconds,
                                   settings.ads.videoSeconds};
    // The scene name is read each time the network calls this, so the promotion follows scene
    // changes.
    auto network = std::make_unique<BuiltInAdNetwork>(engine, ads, [&engine] {
        const Game& other = OtherGame(engine.sceneName());
        return BuiltInAdNetwork::Promotion{other.promotion, other.look.title, other.scene};
    });
    s.ads = network.get();
    AdService::Locate = [] { return static_cast<AdService*>(GoogleAds::Instance()); };
    return network;
}
