// A test engine wired to fake online services, for the remote configuration, the promotion
// catalogue and the promotion views.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/AppPromotionData.h"
#include "services/GetAppPromotion.h"
#include "tests/support/FakeAnalytics.h"
#include "tests/support/FakeInstalledApps.h"
#include "tests/support/FakeRealtimeDatabase.h"
#include "tests/support/FakeRemoteConfig.h"
#include "tests/support/FakeUrlOpener.h"
#include "tests/support/FakeWebLoader.h"
#include "tests/support/TestWorld.h"

// Owns the fakes and hands the engine plain pointers to them, so the services must not be used
// after the world is gone. The base is built first, which is why dir and engine are ready for the
// members and the constructor here.
struct PromotionWorld : TestWorld {
    FakeRemoteConfig remoteConfig;
    FakeWebLoader web;
    FakeRealtimeDatabase database;
    FakeAnalytics analytics;
    FakeInstalledApps installedApps;
    FakeUrlOpener urlOpener;
    std::filesystem::path data = dir.path / "data";

    PromotionWorld() {
        std::filesystem::create_directories(data);
        Services& s = engine->services;
        s.persistentDataPath = data;
        s.remoteConfig = &remoteConfig;
        s.web = &web;
        s.database = &database;
        s.analytics = &analytics;
        s.installedApps = &installedApps;
        s.urlOpener = &urlOpener;
        // Web answers are delivered while the engine runs, so a test must run frames before a
        // picture can arrive. The callback keeps this, so the world must stay where it was made.
        engine->AddPump([this] { web.Pump(); });
    }

    GetAppPromotion& catalogue() { return *GetAppPromotion::Instance(); }
    // Keeps the order of the list and any duplicates, so tests can check reordering as well as
    // content.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (auto& r : catalogue().listAppData)
            out.push_back(r.name);
        return out;
    }
    // Matches a whole line, not a part of one.
    bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// One catalogue element with every key; `name` doubles as id and package unless changed.
inline nlohmann::json App(const std::string& name, int score = 1) {
    return {{"name", name},
            {"link", "https://store.example/" + name},
            {"image", "https://img.example/" + name + ".png"},
            {"full_image", "https://img.example/" + name + "-full.png"},
            {"id", name},
            {"package", "com." + name},
            {"score", score}};
}

// Serves a stand-in picture at every image address of the catalogue.
inline void ServePictures(FakeWebLoader& web, const nlohmann::json& catalogue,
                          const std::string& format = "PNG") {
    // Every element must have "image", since reading a missing key of a constant JSON object is
    // not allowed; "full_image" is optional. As in the view tests, width 2 marks the small picture
    // and 8 the full one.
    for (auto& app : catalogue) {
        web.answers[app["image"].get<std::string>()] = {FakeWebLoader::PictureFile(format, 2, 2),
                                                        ""};
        if (app.contains("full_image"))
            web.answers[app["full_image"].get<std::string>()] = {
                FakeWebLoader::PictureFile(format, 8, 4), ""};
    }
}
