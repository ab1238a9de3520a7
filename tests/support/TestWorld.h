// A small engine in a fresh data folder, for tests that run behaviours frame by frame.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() /
               ("puzzleduo-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct TestWorld {
    static constexpr double kFrame = 1.0 / 60.0;
    TempDir dir;
    Log log;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<Engine> engine;
    FrameInput input;

    TestWorld() {
        log.SetEcho(false);
        prefs = std::make_unique<PreferenceStore>(dir.path / "prefs.json", log);
        engine = std::make_unique<Engine>(*prefs, log, 1);
    }
    // Runs frames of `frameTime` seconds with `input` on the first one only.
    void Frames(int n = 1, double frameTime = kFrame) {
        for (int i = 0; i < n; ++i) {
            engine->RunFrame(input, frameTime, 1767225600000 + engine->frameCount() * 16);
            input.pointer.pressed = input.pointer.released = false;
            input.keysDown.clear();
            input.clicks.clear();
            input.touches.clear();
        }
    }
    // Runs `seconds` of game time as the desktop loop does when no input comes: a frame of
    // kFrame while something is due now, otherwise one frame at the next due time, and a last
    // one where an event would end the wait. `input` goes to the first frame. Returns the
    // frames run.
    int FramesWhenDue(double seconds) {
        double end = engine->preciseTime() + seconds;
        int frames = 0;
        for (double left; (left = end - engine->preciseTime()) > 1e-9; ++frames) {
            double due = engine->SecondsUntilNextChange();
            Frames(1, std::min(left, due > 0 ? due : kFrame));
        }
        return frames;
    }
};
