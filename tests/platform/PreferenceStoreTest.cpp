// The preference file: types, corruption, failed flushes and kills at any moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Checks that the preference file holds one complete set of values through bad content, failed
// writes and killed processes. A store loads the file when it is constructed, changes stay in
// memory until Flush, and Flush goes through prefs.json.tmp. The tests therefore open a second
// store, or read the file directly with this helper, to see what really reached the disk. A file
// that cannot be used is moved to a .corrupt name, and the log line about it is checked as well.
std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p) << text;
}

struct StoreTest : ::testing::Test {
    TempDir dir;
    Log log;
    // Built from dir, so it has to be declared after it.
    fs::path file = dir.path / "prefs.json";
    StoreTest() { log.SetEcho(false); }
};

TEST_F(StoreTest, ValuesSurviveAFlushAndAreReadableJson) {
    {
        PreferenceStore store(file, log);
        store.SetInt("SCORE", 42);
        store.SetString("BOARD", "0,1\n\"quoted\"");
        ASSERT_TRUE(store.Flush());
    }
    auto json = nlohmann::json::parse(Read(file));
    EXPECT_EQ(json["SCORE"], 42);
    PreferenceStore again(file, log);
    EXPECT_EQ(again.GetInt("SCORE", 0), 42);
    EXPECT_EQ(again.GetString("BOARD", ""), "0,1\n\"quoted\"");
}

TEST_F(StoreTest, WrongTypesAndOutOfRangeNumbersReadAsTheDefault) {
    // One value for each way to miss: a text, a fraction, a number beyond 32 bits, a valid
    // negative, a number asked for as text, and an array that neither getter can return.
    Write(file, R"({"A": "text", "B": 2.5, "C": 99999999999, "D": -7, "E": 3, "F": [1]})");
    PreferenceStore store(file, log);
    EXPECT_EQ(store.GetInt("A", 9), 9);
    EXPECT_EQ(store.GetInt("B", 9), 9);
    EXPECT_EQ(store.GetInt("C", 9), 9);
    EXPECT_EQ(store.GetInt("D", 9), -7);
    EXPECT_EQ(store.GetString("E", "x"), "x");
    store.SetInt("G", 1);
    ASSERT_TRUE(store.Flush());
    // The flush writes the whole set again, so an entry the store cannot hand out must still be
    // carried over.
    EXPECT_EQ(nlohmann::json::parse(Read(file))["F"], nlohmann::json::array({1}));  // kept
}

TEST_F(StoreTest, CorruptFilesAreKeptAsideAndTheAppStartsOnDefaults) {
    // Three kinds of damage: an object cut short, valid JSON that is not an object, and bytes that
    // are not UTF-8.
    for (const char* bad : {"{\"SCORE\": 4", "[1,2]", "\xff\xfe garbage"}) {
        Write(file, bad);
        PreferenceStore store(file, log);
        EXPECT_EQ(store.GetInt("SCORE", 0), 0);
        EXPECT_FALSE(fs::exists(file));
        // Taking the lines also empties the log, so each round must produce exactly one of its
        // own.
        auto lines = log.TakeLines();
        ASSERT_EQ(lines.size(), 1u) << bad;
        EXPECT_NE(lines[0].find(".corrupt"), std::string::npos);
    }
    // Never deleted: each bad file has its own copy.
    EXPECT_EQ(Read(dir.path / "prefs.json.corrupt"), "{\"SCORE\": 4");
    // The copies are numbered in the order they were made: .corrupt, then .corrupt.1, then
    // .corrupt.2.
    EXPECT_EQ(Read(dir.path / "prefs.json.corrupt.1"), "[1,2]");
    EXPECT_TRUE(fs::exists(dir.path / "prefs.json.corrupt.2"));
}

// Files a store never reads: each is set aside, the app starts on defaults and saves again.
TEST_F(StoreTest, HostileFilesAreSetAsideAndNeverStopAStart) {
    fs::path outside = dir.path / "outside.json";
    struct Case {
        const char* name;
        std::function<void()> plant;
        const char* reason;
    } cases[] = {
        // A recursive save of this crashed every launch.
        {"nested 50,000 deep",
         [&] { Write(file, "{\"a\":" + std::string(50000, '[') + std::string(50000, ']') + "}"); },
         "nested deeper than"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "not a regular file"},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, "is a link"},
        {"a link to a good file elsewhere",
         [&] {
             Write(outside, R"({"HSCORE": 7})");
             fs::create_symlink(outside, file);
         },
         "is a link"},
        {"a file over the size limit",
         [&] {
             Write(file, "{}");
             fs::resize_file(file, PreferenceStore::kMaxFileBytes + 1);  // sparse: no disk used
         },
         "is larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        // Clears the copy from the round before, so that each case ends up under the plain
        // .corrupt name checked below. Removing a link removes only the link.
        fs::remove(dir.path / "prefs.json.corrupt");
        c.plant();
        PreferenceStore store(file, log);
        EXPECT_EQ(store.GetInt("HSCORE", 0), 0);
        auto lines = log.TakeLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("kept as"), std::string::npos) << lines[0];
        // Looks at the entry itself, because for two of the cases the thing set aside is a link.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir.path / "prefs.json.corrupt")));
        store.SetInt("HSCORE", 3);
        ASSERT_TRUE(store.Flush());
        // The flush must put a real file at this path, not write through whatever was planted
        // there.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_EQ(PreferenceStore(file, log).GetInt("HSCORE", 0), 3);
    }
    EXPECT_EQ(Read(outside), R"({"HSCORE": 7})") << "the link's target is left alone";
}

TEST_F(StoreTest, AFailedFlushKeepsTheOldFileAndTheValuesForTheNextFlush) {
    PreferenceStore store(file, log);
    store.SetInt("SCORE", 1);
    ASSERT_TRUE(store.Flush());
    std::string before = Read(file);

    // A folder occupies the temporary name, so the write fails before prefs.json is touched.
    fs::create_directory(dir.path / "prefs.json.tmp");  // the temporary file cannot be made
    store.SetInt("SCORE", 2);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(Read(file), before);
    EXPECT_EQ(log.TakeLines().size(), 1u);
    EXPECT_EQ(store.GetInt("SCORE", 0), 2);

    fs::remove(dir.path / "prefs.json.tmp");
    // Nothing was set since the failure, so this only writes 2 if the failed flush left the change
    // marked as unsaved.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(PreferenceStore(file, log).GetInt("SCORE", 0), 2);
}

// The browser copies the folder to IndexedDB from the hook: it must see the new file, every time.
TEST_F(StoreTest, TheFlushHookRunsAfterEachWriteThatReachedTheFile) {
    PreferenceStore store(file, log);
    std::vector<std::string> seen;
    // Reads the file from within the hook, which shows that the new content is already in place
    // when the hook runs.
    store.SetFlushHook([&] { seen.push_back(Read(file)); });
    store.SetInt("SCORE", 1);
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(store.Flush()) << "nothing new to write";
    fs::create_directory(dir.path / "prefs.json.tmp");
    store.SetInt("SCORE", 2);
    EXPECT_FALSE(store.Flush());
    fs::remove(dir.path / "prefs.json.tmp");
    ASSERT_TRUE(store.Flush());
    // Four flushes but two calls: the one with nothing new and the one that failed do not run the
    // hook.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].find("1"), std::string::npos);
    EXPECT_EQ(seen[1], Read(file));
    EXPECT_NE(seen[1].find("2"), std::string::npos);
}

TEST_F(StoreTest, UnflushedWritesAreLostWhenTheProcessDies) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PreferenceStore store(file, log);
        store.SetInt("SCORE", 5);
        store.Flush();
        // Set after the flush, so it exists only in the child's memory and goes with it.
        store.SetString("BOARD", "lost");
        _exit(0);  // no orderly quit
    }
    int status = 0;
    // The parent opens the file only after the child has ended, so the two never use it at the
    // same time.
    waitpid(child, &status, 0);
    PreferenceStore store(file, log);
    EXPECT_EQ(store.GetInt("SCORE", 0), 5);
    EXPECT_EQ(store.GetString("BOARD", "none"), "none");
}

// A child flushes in a loop; it is killed at random moments. Every time, the file must parse
// and hold one complete generation of values.
TEST_F(StoreTest, KillsAtRandomMomentsNeverLeaveAMix) {
    // The fixed seed repeats the same delays on each run, though where a kill lands still depends
    // on the scheduler.
    std::mt19937 rng(7);
    const int kills = 300;
    int survived = 0;
    int previous = 0;
    {
        PreferenceStore first(file, log);  // generation 0, so every round has a file to check
        first.SetInt("N", 0);
        first.SetString("BOARD", "a");
        first.SetInt("CHECK", 0);
        ASSERT_TRUE(first.Flush());
    }
    for (int round = 0; round < kills; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PreferenceStore store(file, log);
            // Carries on from the generation on disk, so N grows across the rounds and a step
            // backwards can be noticed.
            int start = store.GetInt("N", 0);
            for (int n = start + 1;; ++n) {
                store.SetInt("N", n);
                // Length and letter both follow from n. For n = 1000 the length is 1000 % 997 + 1
                // = 4 and the letter is 'a' + 12, so BOARD is "mmmm" and CHECK is 7000; values
                // from two generations would not agree.
                store.SetString("BOARD",
                                std::string(static_cast<size_t>(n % 997) + 1, 'a' + n % 26));
                store.SetInt("CHECK", n * 7);
                store.Flush();
            }
        }
        // Between 500 and 4499 microseconds, so the kill can fall at any stage of a flush, or
        // before the first one.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + rng() % 4000));
        kill(child, SIGKILL);
        // Waits until the child is really gone, so nothing changes the file while it is checked.
        waitpid(child, nullptr, 0);
        // With exceptions turned off a parse error gives a discarded value, which fails the object
        // check and reports the round.
        auto json = nlohmann::json::parse(Read(file), nullptr, false);
        ASSERT_TRUE(json.is_object()) << "round " << round;
        int n = json["N"];
        ASSERT_EQ(json["CHECK"], n * 7) << "round " << round;
        ASSERT_EQ(json["BOARD"], std::string(static_cast<size_t>(n % 997) + 1, 'a' + n % 26));
        // A kill may lose the newest generation but must not bring back one older than the last
        // round saw. Equal is fine: the child may have died before its first flush.
        ASSERT_GE(n, previous);
        previous = n;
        ++survived;
    }
    EXPECT_EQ(survived, kills);
    EXPECT_GT(previous, 0);  // the children did get flushes in between
    RecordProperty("kills_survived", survived);
    std::printf("store survived %d kills of %d\n", survived, kills);
}

}  // namespace
