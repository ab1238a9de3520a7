// The browser build's choice of a backend for each outside-world service.
#include "app/WebAppServices.h"

#include "app/BuiltInAds.h"
#include "app/Modules.h"
#include "app/PromotionViews.h"
#include "app/StoreUrlOpener.h"

#include "platform/Engine.h"
#include "platform/desktop/BuiltInAdNetwork.h"
#include "platform/desktop/ReminderScheduler.h"
#include "platform/web/WebNetwork.h"
#include "platform/web/WebUrlOpener.h"

WebAppServices::WebAppServices(Engine& engine, const Settings& settings,
                               const std::filesystem::path& dataDir, bool headless,
                               Modules& modules) {
    ads_ = StartBuiltInAds(engine, settings, dataDir);
    Services& s = engine.services;

    urlOpener_ = std::make_unique<WebUrlOpener>(engine.log, !headless);
    s.urlOpener = urlOpener_.get();
    if (headless) {
        // As the desktop's headless runs: reminders recorded in the data folder. No command
        // ever runs without the user timer, and the browser could not start one.
        reminders_ = std::make_unique<ReminderScheduler>(engine, dataDir, false,
                                                         [](const std::vector<std::string>&) {});
        s.notifications = reminders_.get();
    } else {
        storeOpener_ = std::make_unique<StoreUrlOpener>(*urlOpener_);
        s.urlOpener = storeOpener_.get();
    }

    std::string linkedIn;  // the browser's window is linked in: it is always there
    pictures_ = modules.Window(linkedIn)->MakePictureCodec();
    network_ = std::make_unique<WebNetwork>(settings.remoteConfigUrl, settings.databaseUrl, dataDir,
                                            engine, *pictures_);
    StartPromotion();
}

WebAppServices::~WebAppServices() = default;

ScriptRunner::AdsCommand WebAppServices::AdsCommand() {
    return [this](const std::string& key, const std::string& value) {
        return ads_->Configure(key, value);
    };
}
