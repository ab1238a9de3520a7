// Carries out script lines on the engine with virtual clocks: input for the next frames, frames
// run, state printed as JSON. The headless backend feeds it a script; a window plays one with it.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Input.h"
#include "platform/Script.h"

class Engine;

class ScriptRunner {
  public:
    // Settings of the built-in ad network (`ads KEY VALUE`); false when the key is unknown.
    using AdsCommand = std::function<bool(const std::string& key, const std::string& value)>;

    static constexpr double kFrameTime = 1.0 / 60.0;
    static constexpr int64_t kWallClockStartMs = 1767225600000;  // 2026-01-01 00:00 UTC

    // The virtual wall clock when the game clock reads `gameTime`.
    static int64_t WallClockAt(double gameTime);

    ScriptRunner(Engine& engine, std::ostream& out, std::ostream& err, AdsCommand ads);
    // Called after every frame the script runs; a backend with a window draws there.
    void SetFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }
    // Carries out the script line by line; returns the exit status.
    int Run(std::istream& script);
    // One line, for drivers that feed lines themselves; false when it is malformed.
    bool RunLine(const std::string& line);
    const std::string& error() const { return error_; }
    nlohmann::json Dump() const;
    nlohmann::json ShownButtons() const;

  private:
    // Returns false when the line is malformed (the message is in error_).
    bool Execute(const std::string& line);
    bool Execute(const ScriptCommand& command, const std::string& line);
    void RunFrames(long count);
    bool Fail(const std::string& message);

    Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    AdsCommand ads_;
    std::function<void()> frameHook_;
    FrameInput next_;
    std::vector<long> clickLines_;
    long lineNumber_ = 0;
    std::string error_;
    bool finished_ = false;
    int status_ = 0;
};
