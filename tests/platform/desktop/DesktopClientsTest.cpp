// The installed-app check over XDG data folders, and the analytics file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/desktop/AnalyticsFile.h"
#include "platform/desktop/DesktopEntryAppCheck.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// An installed app is a regular file named after the package, with .desktop added, in the
// applications folder of one of the data folders.
TEST(DesktopEntryAppCheckTest, DesktopEntryNamedAfterThePackageCounts) {
    TempDir dir;
    fs::path home = dir.path / "home", system = dir.path / "system";
    fs::create_directories(home / "applications");
    fs::create_directories(system / "applications" / "com.dir.desktop");
    std::ofstream(home / "applications" / "com.home.app.desktop") << "[Desktop Entry]\n";
    std::ofstream(system / "applications" / "com.system.app.desktop") << "[Desktop Entry]\n";
    // This file really exists where "../../x" leads from home/applications, so only a check of the
    // package name can refuse it; a missing file would hide the lack of one.
    std::ofstream(dir.path / "x.desktop") << "[Desktop Entry]\n";
    DesktopEntryAppCheck check({home, system});
    struct Case {
        const char* package;
        bool installed;
    };
    const Case cases[] = {
        {"com.home.app", true}, {"com.system.app", true}, {"com.other", false},
        {"com.dir", false},  // a folder, not an entry
        {"../../x", false},     {"../x", false},          {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check.IsInstalled(c.package), c.installed) << c.package;
}

// Puts the variables back as they were, for the tests that follow in this process.
struct SavedEnvironment {
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    SavedEnvironment() {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
            const char* v = std::getenv(name);
            // The value is copied, since a later setenv may invalidate the pointer from getenv. An
            // unset variable is kept as nullopt, so that it is unset again afterwards and not left
            // as an empty one.
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~SavedEnvironment() {
        for (auto& [name, value] : saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
};

TEST(DesktopEntryAppCheckTest, FoldersComeFromTheEnvironment) {
    // Must come before the first setenv to save the untouched values. Its destructor restores them
    // on every way out of the test.
    SavedEnvironment restore;
    setenv("XDG_DATA_HOME", "/home/u/data", 1);
    // The relative entry and the empty one between the two colons are skipped, which leaves /a and
    // /c after the user's own folder.
    setenv("XDG_DATA_DIRS", "/a:relative/b::/c", 1);
    EXPECT_EQ(DesktopEntryAppCheck::DataDirsFromEnvironment(),
              (std::vector<fs::path>{"/home/u/data", "/a", "/c"}));
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
    // With both XDG variables unset, the user's folder is derived from HOME and the system folders
    // take their standard defaults.
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(DesktopEntryAppCheck::DataDirsFromEnvironment(),
              (std::vector<fs::path>{"/home/u/.local/share", "/usr/local/share", "/usr/share"}));
}

TEST(AnalyticsFileTest, OneJsonLinePerEvent) {
    TempDir dir;
    Log log;
    log.SetEcho(false);
    int64_t now = 1000;
    // The clock reads now by reference, so setting it to 2000 below changes the time of the next
    // event.
    AnalyticsFile analytics(dir.path / "analytics.jsonl", log, [&] { return now; });
    analytics.LogEvent("SHOW_Word_Puzzle");
    now = 2000;
    // The quotes and the line break must be escaped in the file. A raw line break would split the
    // event in two and neither half would parse.
    analytics.LogEvent("CLICK_\"quoted\"\nname");
    // The writer is still alive here, so each event must have reached the file by the time
    // LogEvent returns.
    std::ifstream in(dir.path / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"time", 1000}, {"event", "SHOW_Word_Puzzle"}}));
    EXPECT_EQ(lines[1]["event"], "CLICK_\"quoted\"\nname");
    // Successful writes leave the log empty, so the line found at the end can only come from the
    // failed one.
    EXPECT_TRUE(log.TakeLines().empty());

    // The parent folder does not exist, so the file cannot be opened. LogEvent must survive that
    // and report it in the log.
    AnalyticsFile nowhere(dir.path / "missing" / "analytics.jsonl", log, [] { return 0; });
    nowhere.LogEvent("SHOW_x");
    EXPECT_FALSE(log.TakeLines().empty()) << "a failed write is logged";
}

}  // namespace
