// The one place that chooses a backend for each outside-world service.
#include "app/AppServices.h"

#include "app/BuiltInAds.h"
#include "app/Modules.h"
#include "app/PromotionViews.h"
#include "app/StoreUrlOpener.h"

#include "platform/Engine.h"
#include "platform/desktop/BuiltInAdNetwork.h"
#include "platform/desktop/DesktopNetwork.h"
#include "platform/desktop/ReminderScheduler.h"
#include "platform/desktop/SystemUrlOpener.h"

AppServices::AppServices(Engine& engine, const Settings& settings,
                         const std::filesystem::path& dataDir, bool headless, Modules& modules) {
    ads_ = StartBuiltInAds(engine, settings, dataDir);
    Services& s = engine.services;

    urlOpener_ = std::make_unique<SystemUrlOpener>(engine.log, !headless);
    s.urlOpener = urlOpener_.get();
    // Headless runs keep the address the phone would open, as their logs show it.
    if (!headless) {
        storeOpener_ = std::make_unique<StoreUrlOpener>(*urlOpener_);
        s.urlOpener = storeOpener_.get();
    }
    reminders_ = std::make_unique<ReminderScheduler>(engine, dataDir, !headless);
    s.notifications = reminders_.get();

    // With no addresses set nothing goes on the network, headless or not.
    NetworkSettings network{settings.databaseUrl, settings.caFile, [&engine] { engine.Wake(); }};
    network_ = std::make_unique<DesktopNetwork>(
        settings.remoteConfigUrl, settings.databaseUrl, dataDir, engine,
        [&modules, network](std::string& error) { return modules.StartNetwork(network, error); });
    StartPromotion();
}

AppServices::~AppServices() = default;

ScriptRunner::AdsCommand AppServices::AdsCommand() {
    return [this](const std::string& key, const std::string& value) {
        return ads_->Configure(key, value);
    };
}
