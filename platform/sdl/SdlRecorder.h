// Writes what the player does as a headless script, so the session can be replayed, and the state
// the session ended on, which the replay must reach.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/Input.h"
#include "platform/ScriptRunner.h"

class Engine;

class SdlRecorder {
  public:
    // Sets the virtual clocks to where a headless replay starts them.
    explicit SdlRecorder(Engine& engine);
    // Starts the script; false when the file cannot be written.
    bool Open(const std::string& path, uint64_t seed, int screenW, int screenH);
    // The input of the frame about to run.
    void Frame(const FrameInput& input);
    // Before the quit: ends the script with the frames since the last event, `dump` and `quit`,
    // and writes the dump beside it (the script's path with the extension ".dump.json").
    void Finish();

  private:
    void WritePointer(const char* command, Vec2 at);

    Engine& engine_;
    ScriptRunner state_;  // only for its dump
    std::string path_;
    std::ofstream out_;
    long pendingFrames_ = 0;  // frames run since the last events were written
    Vec2 lastPosition_;       // the pointer position the replay has, as the driver starts at 0 0
};
