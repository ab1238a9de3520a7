// The scripted backend: virtual clocks, input read from a script, state printed as JSON.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Input.h"

class Engine;

class HeadlessDriver {
  public:
    // Settings of the built-in ad network (`ads KEY VALUE`); false when the key is unknown.
    using AdsCommand = std::function<bool(const std::string& key, const std::string& value)>;

    static constexpr double kFrameTime = 1.0 / 60.0;
    // Bounds of script numbers, checked before any conversion: a day of frames or of waiting,
    // pixels far off any screen (yet well inside a float), and finger numbers as a phone
    // gives them.
    static constexpr double kMaxFrames = 5'184'000;
    static constexpr double kMaxWaitSeconds = 86'400;
    static constexpr double kMaxPixel = 100'000;
    static constexpr double kMaxTouchId = 1'000;
    static constexpr int64_t kWallClockStartMs = 1767225600000;  // 2026-01-01 00:00 UTC

    // The virtual wall clock when the game clock reads `gameTime`.
    static int64_t WallClockAt(double gameTime);

    HeadlessDriver(Engine& engine, std::ostream& out, std::ostream& err, AdsCommand ads);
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
