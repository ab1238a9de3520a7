// Writes what the player does as a headless script, so the session can be replayed.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/Input.h"

class SdlRecorder {
  public:
    // Starts the script; false when the file cannot be written.
    bool Open(const std::string& path, uint64_t seed, int screenW, int screenH);
    // The input of the frame about to run.
    void Frame(const FrameInput& input);
    // Ends the script with the frames since the last event and `quit`.
    void Finish();

  private:
    void WritePointer(const char* command, Vec2 at);

    std::ofstream out_;
    long pendingFrames_ = 0;  // frames run since the last events were written
    Vec2 lastPosition_;       // the pointer position the replay has, as the driver starts at 0 0
};
