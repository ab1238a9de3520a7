// Modules come only from the program's own folders, never from where the program was started.
#include "platform/Module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Checks where modules are looked for and how a failure is explained. The tests copy the built
// test module into temporary folders and open it either with an explicit folder list or with the
// default one. A module that opens is proved by calling its factory; one that does not must name
// the cause in the error text.
const fs::path kBuilt = PUZZLEDUO_TEST_MODULE;  // the test module as the build made it

// The factory comes as an untyped function pointer, so the cast has to match the test module's
// real signature, an int function without parameters.
int Call(const Module& module) {
    return reinterpret_cast<int (*)()>(module.factory())();
}

TEST(Module, FoldersAreTheProgramsOwnAndTheInstalledOneBesideIt) {
    auto folders = Module::Folders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], fs::read_symlink("/proc/self/exe").parent_path());
    EXPECT_EQ(folders[1], (folders[0] / PUZZLEDUO_MODULE_DIR).lexically_normal());
    EXPECT_TRUE(folders[1].is_absolute());
}

TEST(Module, TheFirstFolderThatHasTheModuleGivesIt) {
    TempDir empty, other;
    fs::copy_file(kBuilt, other.path / kBuilt.filename());
    std::string error;
    // The empty folder comes first, so success means the search went on past a folder without the
    // file.
    auto module =
        Module::Open(kBuilt.filename(), "PuzzleDuoTestModule", {empty.path, other.path}, error);
    ASSERT_TRUE(module) << error;
    EXPECT_EQ(Call(*module), 42);
}

TEST(Module, AMissingModuleOrFactoryIsNamed) {
    TempDir empty, broken;
    // The file exists but is no library, which separates "cannot be loaded" from "is missing".
    std::ofstream(broken.path / "bad.so") << "not a module";
    struct Case {
        std::string file;
        const char* symbol;
        std::vector<fs::path> folders;
        std::string reason;
    } cases[] = {
        {"none.so",
         "PuzzleDuoTestModule",
         {empty.path, broken.path},
         "the module none.so is missing (looked in " + empty.path.string() + ", " +
             broken.path.string() + ")"},
        {"bad.so", "PuzzleDuoTestModule", {broken.path}, "cannot be loaded"},
        {kBuilt.filename().c_str(),
         "NoSuchFactory",
         {kBuilt.parent_path()},
         "has no NoSuchFactory"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Module::Open(c.file, c.symbol, c.folders, error)) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
    }
}

// A module planted in the current folder is not the program's.
TEST(Module, TheCurrentFolderIsNotLookedIn) {
    TempDir planted;
    fs::copy_file(kBuilt, planted.path / kBuilt.filename());
    fs::path before = fs::current_path();
    fs::current_path(planted.path);
    std::string error;
    auto module = Module::Open(kBuilt.filename(), "PuzzleDuoTestModule", error);
    // The current folder belongs to the whole process, so it is put back before any check, for the
    // tests that follow.
    fs::current_path(before);
    EXPECT_FALSE(module);
    EXPECT_NE(error.find("is missing"), std::string::npos) << error;
}

}  // namespace
