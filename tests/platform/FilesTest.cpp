// Reads and writes in a data folder that holds links, FIFOs, devices and oversized files.
#include "platform/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Checks reading and replacing files in a folder where a name may lead to something other than a
// plain file. Each test plants its own entries in a TempDir, then calls the function and looks at
// the result, the error text and what is left on disk. This helper is the independent look: it
// opens the path as an ordinary stream, so it follows links, and a file that cannot be opened
// reads as an empty string.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ReadRegularFile, ReadsOnlyRegularFilesWithinTheLimit) {
    TempDir dir;
    std::ofstream(dir.path / "plain") << "12345";
    std::ofstream(dir.path / "outside") << "elsewhere";
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir.path / "zero");
    // The target is a regular file, so the refusal is about the link itself. The target's 9 bytes
    // are also over the limit, yet the answer is "is a link".
    fs::create_symlink(dir.path / "outside", dir.path / "link");
    fs::create_directory(dir.path / "folder");
    std::ofstream(dir.path / "large") << std::string(6, 'x');

    struct Case {
        const char* name;
        FileRead result;
        const char* reason;
    } cases[] = {
        {"plain", FileRead::Read, ""},
        {"missing", FileRead::Missing, ""},
        {"fifo", FileRead::NotRegular, "is not a regular file"},  // would wait for a writer
        {"zero", FileRead::NotRegular, "is a link"},              // would never end
        {"link", FileRead::NotRegular, "is a link"},
        {"folder", FileRead::NotRegular, "is not a regular file"},
        {"large", FileRead::TooLarge, "is larger than 5 bytes"},
    };
    for (const Case& c : cases) {
        // The output starts with a marker, which shows that a refused read leaves the caller's
        // bytes alone.
        std::string bytes = "untouched", error;
        EXPECT_EQ(ReadRegularFile(dir.path / c.name, 5, bytes, error), c.result) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(bytes, c.result == FileRead::Read ? "12345" : "untouched") << c.name;
    }
    std::string bytes, error;
    EXPECT_EQ(ReadRegularFile("/dev/zero", 5, bytes, error), FileRead::NotRegular);
}

TEST(WriteFileAtomically, NeverWritesThroughAPlantedTemporaryFile) {
    TempDir dir;
    fs::path file = dir.path / "prefs.json", tmp = dir.path / "prefs.json.tmp";
    fs::path victim = dir.path / "victim";
    std::ofstream(victim) << "keep me";
    // The link sits at the name used for the temporary file; opening it for writing would
    // overwrite the victim.
    fs::create_symlink(victim, tmp);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, "new", error)) << error;
    EXPECT_EQ(Read(victim), "keep me");
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(Read(file), "new");
    // symlink_status looks at the entry itself, so a leftover link would be noticed too.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));

    // A temporary file left by a killed run does not stop later writes.
    std::ofstream(tmp) << "half a file";
    ASSERT_TRUE(WriteFileAtomically(file, "newer", error)) << error;
    EXPECT_EQ(Read(file), "newer");
}

}  // namespace
