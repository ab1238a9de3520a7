// The --config file: numbers out of range and files that are not config files.
#include "app/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/TestWorld.h"

namespace {

// Feeds LoadSettings good and bad files and checks its three results: the return value, the
// settings it fills and the list of problems. A number out of range is only reported, and the load
// still succeeds with the default in its place. A file that is refused as a whole makes it return
// false.
bool Has(const std::vector<std::string>& lines, const std::string& part) {
    for (auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// Both ends of the range are allowed: 0 and 86400 are taken as given, while 86400.5 and -1 fall
// back to the defaults of 1 and 5 seconds.
TEST(Settings, SecondsOutOfRangeAreReportedAndKeepTheirDefaults) {
    TempDir dir;
    struct Case {
        const char* text;
        double load, video;
        bool reported;
    } cases[] = {
        // 1e300 showed "Reward in -2147483648" once cast to a whole number of seconds.
        {R"({"ads": {"video_seconds": 1e300}})", 1.0, 5.0, true},
        {R"({"ads": {"load_seconds": 86400.5}})", 1.0, 5.0, true},
        {R"({"ads": {"load_seconds": -1}})", 1.0, 5.0, true},
        {R"({"ads": {"load_seconds": 0, "video_seconds": 86400}})", 0.0, 86400.0, false},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // LoadSettings opens the file; every case overwrites the last.
        std::ofstream(dir.path / "config.json") << c.text;
        Settings s;
        std::vector<std::string> problems;
        EXPECT_TRUE(LoadSettings((dir.path / "config.json").string(), s, problems)) << c.text;
        EXPECT_EQ(s.ads.loadSeconds, c.load) << c.text;
        EXPECT_EQ(s.ads.videoSeconds, c.video) << c.text;
        EXPECT_EQ(Has(problems, "seconds from 0 to 86400"), c.reported) << c.text;
    }
}

TEST(Settings, OnlyARegularFileOfFewKeysIsRead) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0644), 0);  // waited for a writer for ever
    std::filesystem::create_symlink("/dev/zero", dir.path / "zero");  // read until the abort
    std::ofstream(dir.path / "deep") << std::string(50000, '[') + std::string(50000, ']');
    std::ofstream(dir.path / "large")
        << "{\"package_id\": \"" << std::string(2 << 20, 'a') << "\"}";
    // The link leads to the same device as the first case but must be reported as a link, so the
    // path itself is judged before its target.
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {"/dev/zero", "not a regular file"},
        {(dir.path / "fifo").string(), "not a regular file"},
        {(dir.path / "zero").string(), "is a link"},
        {(dir.path / "deep").string(), "nested deeper than"},
        {(dir.path / "large").string(), "is larger than"},
        {(dir.path / "missing").string(), "cannot be read"},
    };
    for (const Case& c : cases) {
        Settings s;
        std::vector<std::string> problems;
        EXPECT_FALSE(LoadSettings(c.path, s, problems)) << c.path;
        // Stops here on an empty list, since back() on an empty vector is undefined.
        ASSERT_FALSE(problems.empty()) << c.path;
        EXPECT_NE(problems.back().find(c.reason), std::string::npos) << problems.back();
        EXPECT_EQ(s.packageId, Settings{}.packageId);
    }
}

}  // namespace
