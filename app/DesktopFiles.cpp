// Build-time tool: writes the desktop entry and the icon under a share/ tree for installing.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/AppIcon.h"
#include "app/Settings.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/sdl/SdlSnapshot.h"

namespace fs = std::filesystem;

namespace {

constexpr int kIconSide = 256;

// Named after the package, which is also how the installed-app check finds the app.
bool WriteEntry(const fs::path& file, const std::string& id) {
    std::ofstream out(file);
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=Puzzle Duo\n"
        << "GenericName=Puzzle games\n"
        << "Comment=A block puzzle and a 2048 game\n"
        << "Exec=puzzleduo\n"
        << "Icon=" << id << "\n"
        << "Terminal=false\n"
        << "Categories=Game;LogicGame;\n"
        << "Keywords=puzzle;blocks;2048;\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: puzzleduo_desktop_files OUTDIR\n";
        return 2;
    }
    const std::string id = Settings{}.packageId;
    fs::path share = fs::path(argv[1]) / "share";
    fs::path apps = share / "applications";
    fs::path icons = share / "icons" / "hicolor" / "256x256" / "apps";
    std::error_code ec;
    fs::create_directories(apps, ec);
    fs::create_directories(icons, ec);
    if (ec || !WriteEntry(apps / (id + ".desktop"), id)) {
        std::cerr << "puzzleduo_desktop_files: cannot write under " << share << "\n";
        return 1;
    }
    Log log;
    // The icon scene never flushes, so the store's file is never made.
    PreferenceStore prefs(fs::path(argv[1]) / "unused-prefs.json", log);
    Engine engine(prefs, log, 1);
    engine.SetScreenSize(kIconSide, kIconSide);
    BuildAppIcon(engine);
    std::string error;
    if (!SaveSceneAsPng(engine, (icons / (id + ".png")).string(), error)) {
        std::cerr << "puzzleduo_desktop_files: the icon cannot be made: " << error << "\n";
        return 1;
    }
    return 0;
}
