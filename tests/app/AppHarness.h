// The whole app in-process: real scenes and services, driven by headless script lines.
#pragma once

#include <sstream>
#include <string>

#include "app/AppServices.h"
#include "app/Modules.h"
#include "app/Scenes.h"
#include "platform/ScriptRunner.h"
#include "shell/Context.h"
#include "tests/support/TestWorld.h"

struct AppHarness {
    TestWorld world;
    Settings settings;
    Modules modules;  // none is found beside a test program: the settings ask for no network
    std::unique_ptr<AppServices> services;
    std::ostringstream out, err;
    std::unique_ptr<ScriptRunner> driver;

    explicit AppHarness(const std::string& scene = "TetrisGame",
                        const std::function<void(PreferenceStore&)>& stored = {}) {
        if (stored) stored(*world.prefs);
        Context::isInit = false;  // class-level: a fresh process would start so
        Context::canContinue = true;
        world.engine->SetWallClock(ScriptRunner::WallClockAt(0));  // as main() does
        services =
            std::make_unique<AppServices>(*world.engine, settings, world.dir.path, true, modules);
        RegisterScenes(*world.engine, settings);
        world.engine->LoadScene(scene);
        world.engine->ApplyPendingScene();
        driver = std::make_unique<ScriptRunner>(*world.engine, out, err, services->AdsCommand());
    }
    // Script lines, without the quit a whole script ends with.
    void Run(const std::string& script) {
        std::istringstream in(script);
        for (std::string line; std::getline(in, line);)
            ASSERT_TRUE(driver->RunLine(line)) << line << ": " << driver->error();
    }
    nlohmann::json Dump() const { return driver->Dump(); }
    Engine& engine() { return *world.engine; }
};
