// Starts Puzzle Duo in a window, or headless driven by a script.
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/Games.h"
#include "app/Modules.h"
#include "app/Scenes.h"
#include "app/Settings.h"
#include "platform/DataFolderLock.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/headless/HeadlessBackend.h"

// The outside-world services of this build's platform.
#ifdef __EMSCRIPTEN__
#include "app/WebAppServices.h"
using PlatformServices = WebAppServices;
#else
#include "app/AppServices.h"
using PlatformServices = AppServices;
#endif

namespace fs = std::filesystem;

namespace {

// An empty string in any of these fields means the option was not given, and main() tests for
// that. The seed is optional instead, because 0 is a valid seed. The default scene is the first
// entry of Games(), so that list must not be empty.
struct Options {
    bool headless = false;
    std::string scene = Games().front().scene;
    std::string dataDir;
    std::optional<uint64_t> seed;
    int screenW = 1080, screenH = 1920;
    // Tells an explicit --screen from the default size, even when both have the same numbers.
    bool screenGiven = false;
    bool verbose = false;
    std::string config, script, record, screenshot;
};

// Joins the scene names with "|" and puts none before the first, so a game added to Games() shows
// up here by itself.
std::string Usage() {
    std::string scenes;
    for (const Game& game : Games())
        scenes += (scenes.empty() ? "" : "|") + game.scene;
    return "usage: puzzleduo [--headless] [--scene " + scenes +
           "] [--data-dir DIR] [--seed N]\n"
           "                 [--screen WxH] [--config FILE] [--script FILE] [--record FILE]\n"
           "                 [--screenshot FILE] [--verbose]\n";
}

// Stops at the first bad argument, returning false with `error` set; `o` then keeps whatever was
// read before it. When an option is repeated, the last one wins.
bool ParseArgs(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as it stands, even if it starts with "--", and moves `i` past it
        // so the loop does not read it again as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--config") {
            if (!value(o.config)) return false;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--record") {
            if (!value(o.record)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            // strtoull stops quietly at the first character it cannot use, so "12x" is caught by
            // `*end` pointing at the x. An empty string leaves `*end` at the terminator and needs
            // its own test, and a leading minus would be accepted and wrapped to a huge number.
            if (v.empty() || *end || v[0] == '-') {
                error = "--seed needs a whole number, not '" + v + "'";
                return false;
            }
            o.seed = n;
        } else if (a == "--screen") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            char x = 0, rest = 0;
            // Exactly three conversions must succeed: "800x600" fills w, x and h, while "800x600p"
            // also fills `rest`, gives 4 and is refused. Each side must be from 1 to 16384.
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w <= 0 ||
                h <= 0 || w > 16384 || h > 16384) {
                error = "--screen needs WxH in pixels, not '" + v + "'";
                return false;
            }
            o.screenW = w, o.screenH = h, o.screenGiven = true;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

// Tries XDG_DATA_HOME, then HOME, then the current directory. A variable set to an empty string
// counts as unset, which keeps the path from becoming relative by accident.
fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "puzzleduo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "puzzleduo";
    return fs::current_path() / "puzzleduo-data";
}

// The ways the app can run, by the name main() picks them by. The window's backend comes from
// its module, which only a window run opens.
using MakeBackend = std::function<std::unique_ptr<Backend>(Modules&, std::string& error)>;
// The keys must match the names main() passes to at(), which throws for an unknown one.
const std::map<std::string, MakeBackend>& Backends() {
    static const std::map<std::string, MakeBackend> backends{
        {"headless", [](Modules&, std::string&) { return std::make_unique<HeadlessBackend>(); }},
        {"window",
         [](Modules& modules, std::string& error) {
             // A null window leaves its reason in `error`; a window without a backend gets the
             // message set here instead.
             WindowModule* window = modules.Window(error);
             std::unique_ptr<Backend> backend = window ? window->MakeBackend() : nullptr;
             if (window && !backend) error = "this build has no window; give --headless";
             return backend;
         }},
    };
    return backends;
}

}  // namespace

// Returns 2 when the arguments, data folder, settings or scenes stop the start, 1 when there is no
// backend, and otherwise what the backend's Run returns. Locals are destroyed in reverse order, so
// each must be declared after the ones it refers to.
int main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!ParseArgs(argc, argv, opt, error)) {
        std::cerr << "puzzleduo: " << error << "\n" << Usage();
        return 2;
    }
    // Declared before the backend so that it outlives the objects obtained through it.
    Modules modules;
    // Made before the data folder is touched, so a run that cannot open its window creates no
    // folder.
    std::unique_ptr<Backend> backend =
        Backends().at(opt.headless ? "headless" : "window")(modules, error);
    if (!backend) {
        std::cerr << "puzzleduo: the window cannot open: " << error << "\n";
        return 1;
    }
    Log log;
    // Headless the log is part of the script output; a window keeps the terminal quiet and
    // writes the log to a file in the data folder.
    if (!opt.headless) log.SetEcho(opt.verbose);
    fs::path dataDir = opt.dataDir.empty() ? DefaultDataDir() : fs::path(opt.dataDir);
    // With an error code create_directories reports failure instead of throwing, so the run can go
    // on without the folder.
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) log.Write("Data folder " + dataDir.string() + " cannot be made: " + ec.message());
    // Taken before the log file and the preferences are opened, so a second copy leaves both
    // alone. It is held until main() returns.
    DataFolderLock lock(dataDir);
    if (lock.state() == DataFolderLock::State::TakenByAnother) {
        std::cerr << "puzzleduo: another copy of the app is using the data folder "
                  << dataDir.string() << "; close it or give another --data-dir\n";
        return 2;
    }
    if (!opt.headless && !log.SetFile(dataDir / "puzzleduo.log"))
        std::cerr << "puzzleduo: the log cannot be written in " << dataDir.string() << "\n";
    // A folder that cannot hold the lock file cannot hold the store either; play on unsaved.
    if (lock.state() == DataFolderLock::State::Unavailable)
        log.Write("Data folder not locked: " + lock.error());

    Settings settings;
    if (!opt.config.empty()) {
        std::vector<std::string> problems;
        bool read = LoadSettings(opt.config, settings, problems);
        for (auto& p : problems)
            log.Write("Settings: " + p);
        // Problems alone do not stop the run; only a false result does, and the last problem is
        // then shown as the reason.
        if (!read) {
            std::cerr << "puzzleduo: " << problems.back() << "\n";
            return 2;
        }
    }

    PreferenceStore prefs(dataDir / "prefs.json", log);
    // Kept in a variable because the engine and the backend options must get the same value, also
    // when it comes from the clock.
    uint64_t seed =
        opt.seed
            ? *opt.seed
            : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Engine engine(prefs, log, seed);
    // Building the scene already reads the wall clock (a promotion view's first show event).
    // Scripts and recordings run on the virtual clock, as their drivers keep it.
    bool virtualClock = opt.headless || !opt.script.empty() || !opt.record.empty();
    engine.SetWallClock(virtualClock ? ScriptRunner::WallClockAt(0)
                                     : std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count());
    engine.SetScreenSize(opt.screenW, opt.screenH);
    // Built before the scenes are registered and loaded, since it puts its services into the
    // engine.
    PlatformServices services(engine, settings, dataDir, opt.headless, modules);
    try {
        RegisterScenes(engine, settings);
    } catch (const std::exception& e) {
        // Data built into the program is broken: name it and stop rather than play with it.
        log.Write(std::string("Start-up failed: ") + e.what());
        std::cerr << "puzzleduo: cannot start (see the line above)\n";
        return 2;
    }
    if (!engine.LoadScene(opt.scene)) {
        std::cerr << "puzzleduo: unknown scene '" << opt.scene << "'\n" << Usage();
        return 2;
    }
    engine.ApplyPendingScene();

    BackendOptions options;
    // Without --screen the backend keeps its own default size, although the engine has already
    // been given 1080 x 1920.
    if (opt.screenGiven) options.width = opt.screenW, options.height = opt.screenH;
    options.scriptPath = opt.script;
    options.recordPath = opt.record;
    options.screenshotPath = opt.screenshot;
    options.seed = seed;
    // The command may call back into `services`, which therefore has to live until Run has
    // returned.
    options.adsCommand = services.AdsCommand();
    return backend->Run(engine, options);
}
