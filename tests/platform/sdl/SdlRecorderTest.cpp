// The recorder writes the keys of play without a pointer as lines the driver takes back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/Script.h"
#include "platform/sdl/SdlRecorder.h"
#include "tests/support/TestWorld.h"

// Sends one frame with seven keys down through SdlRecorder into a file, then parses that file line
// by line with ParseScriptLine and expects the same keys in the same order. The recorder is
// finished and gone before the file is read.
TEST(SdlRecorder, KeysOfTheKeyboardAndGamepadReplay) {
    TestWorld world;
    const std::vector<std::string> keys = {"tab",   "shift-tab", "enter", "space",
                                           "pause", "3",         "back"};
    auto path = world.dir.path / "session.script";
    {
        SdlRecorder recorder(*world.engine);
        ASSERT_TRUE(recorder.Open(path.string(), 1, 540, 960));
        FrameInput input;
        input.keysDown = keys;
        recorder.Frame(input);
        recorder.Finish();
    }
    std::ifstream in(path);
    std::vector<std::string> replayed;
    for (std::string line; std::getline(in, line);) {
        ScriptCommand c;
        std::string error;
        ASSERT_TRUE(ParseScriptLine(line, c, error)) << line << ": " << error;
        // Every line has to parse, but those of other kinds are left out of the comparison.
        if (c.kind == ScriptCommand::Kind::Key) replayed.push_back(c.name);
    }
    EXPECT_EQ(replayed, keys);
}
