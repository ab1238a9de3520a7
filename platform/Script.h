// The script language of the headless driver, the window's playback and the recorder: one
// command a line, parsed here with the messages a malformed line gets.
#pragma once

#include <string>

#include "platform/Input.h"

struct ScriptCommand {
    enum class Kind {
        None,  // a blank or comment line
        Frames,
        Wait,
        Press,
        Move,
        Release,
        Touch,
        Key,
        Click,
        Scene,
        Ads,
        Dump,
        Log,
        Quit,
        Kill
    };

    // Bounds of script numbers, checked before any conversion: a day of frames or of waiting,
    // pixels far off any screen (yet well inside a float), and finger numbers as a phone gives
    // them.
    static constexpr double kMaxFrames = 5'184'000;
    static constexpr double kMaxWaitSeconds = 86'400;
    static constexpr double kMaxPixel = 100'000;
    static constexpr double kMaxTouchId = 1'000;

    Kind kind = Kind::None;
    long frames = 0;     // Frames
    double seconds = 0;  // Wait
    Vec2 point;          // Press, Move, Release, Touch
    TouchPhase phase{};  // Touch
    int touchId = 0;     // Touch
    std::string name;    // Key, Click, Scene; the setting of Ads
    std::string value;   // the value of Ads
};

// False when the line is malformed, with the reason in `error`. Whether a named object, scene
// or ad setting exists is for the one who carries the command out.
bool ParseScriptLine(const std::string& line, ScriptCommand& command, std::string& error);
