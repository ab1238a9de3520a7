// Numbers are range-checked as text, before any conversion to an integer or a float.
#include "platform/Script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using Kind = ScriptCommand::Kind;

// Turns one line of text into a ScriptCommand, or into an error message that quotes the offending
// input. The line is cut at its comment and split into words; the first word picks the command,
// and the helpers check the word count, numbers, phases and key names before anything is stored as
// an integer or float. Nothing is carried out here, and names of objects, scenes and ad settings
// pass through unchecked.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    // Without a '#', find gives npos and substr keeps the whole line. A '#' inside a word cuts it
    // too: "click a#b" yields "click" and "a".
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// A number from `min` to `max`; NaN and infinities fail the range test too.
bool ParseNumber(const std::string& text, double min, double max, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The end check rejects trailing text such as "12px". Empty text needs its own test, because
    // strtod then stops at the terminator and would pass as 0.
    return end && *end == '\0' && !text.empty() && value >= min && value <= max;
}

bool ParseWholeNumber(const std::string& text, double max, double& value) {
    // Whole is judged by value, not spelling: "60.0" and "6e1" pass as 60, "60.5" fails.
    return ParseNumber(text, 0, max, value) && value == std::floor(value);
}

bool ParsePoint(const std::vector<std::string>& w, size_t at, Vec2& p) {
    const double limit = ScriptCommand::kMaxPixel;
    double x, y;
    // The point must be the last two words: with `at` 1 the line has exactly 3 words, with 3
    // exactly 5. Testing the size first keeps w[at] and w[at + 1] in range.
    if (w.size() != at + 2 || !ParseNumber(w[at], -limit, limit, x) ||
        !ParseNumber(w[at + 1], -limit, limit, y))
        return false;
    p = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

bool ParsePhase(const std::string& text, TouchPhase& phase) {
    static const std::pair<const char*, TouchPhase> names[] = {
        {"began", TouchPhase::Began},
        {"moved", TouchPhase::Moved},
        {"stationary", TouchPhase::Stationary},
        {"ended", TouchPhase::Ended},
        {"canceled", TouchPhase::Canceled}};
    for (auto& [n, p] : names)
        if (text == n) {
            phase = p;
            return true;
        }
    return false;
}

bool IsKeyName(const std::string& k) {
    static const char* const names[] = {"back", "left",      "right", "up",    "down",
                                        "tab",  "shift-tab", "enter", "space", "pause"};
    for (const char* n : names)
        if (k == n) return true;
    // Beyond the names above, a key is a single lowercase letter or digit, so "a" passes and "A"
    // does not.
    return k.size() == 1 && ((k[0] >= 'a' && k[0] <= 'z') || (k[0] >= '0' && k[0] <= '9'));
}

// Returns false so that a caller can set the message and leave in one statement.
bool Fail(std::string& error, const std::string& message) {
    error = message;
    return false;
}

}  // namespace

bool ParseScriptLine(const std::string& line, ScriptCommand& c, std::string& error) {
    // Clears whatever an earlier line left in a reused command. In each branch below, kind is set
    // only after the checks pass, so a rejected line leaves Kind::None.
    c = {};
    std::vector<std::string> w = Words(line);
    // A blank or comment line is valid and keeps Kind::None.
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    double number;
    if (cmd == "frames") {
        if (w.size() != 2 || !ParseWholeNumber(w[1], ScriptCommand::kMaxFrames, number))
            return Fail(error,
                        "frames needs a whole number of frames up to 5184000: '" + line + "'");
        c.kind = Kind::Frames;
        // The cast is exact: the value is whole and at most 5184000, which fits even a 32-bit
        // long.
        c.frames = static_cast<long>(number);
        return true;
    }
    if (cmd == "wait") {
        if (w.size() != 2 || !ParseNumber(w[1], 0, ScriptCommand::kMaxWaitSeconds, number))
            return Fail(error, "wait needs a number of seconds up to 86400: '" + line + "'");
        c.kind = Kind::Wait;
        c.seconds = number;
        return true;
    }
    if (cmd == "press" || cmd == "move" || cmd == "release") {
        if (!ParsePoint(w, 1, c.point))
            return Fail(error, cmd + " needs X Y in pixels up to 100000 each way: '" + line + "'");
        c.kind = cmd == "press" ? Kind::Press : cmd == "move" ? Kind::Move : Kind::Release;
        return true;
    }
    if (cmd == "touch") {
        // The size test comes first because w[1] and w[2] are read before ParsePoint makes its own
        // check.
        if (w.size() != 5 || !ParsePhase(w[1], c.phase) ||
            !ParseWholeNumber(w[2], ScriptCommand::kMaxTouchId, number) ||
            !ParsePoint(w, 3, c.point))
            return Fail(error, "touch needs PHASE ID X Y (ID from 0 to 1000): '" + line + "'");
        c.kind = Kind::Touch;
        c.touchId = static_cast<int>(number);
        return true;
    }
    if (cmd == "key") {
        if (w.size() != 2 || !IsKeyName(w[1])) return Fail(error, "unknown key: '" + line + "'");
        c.kind = Kind::Key;
        c.name = w[1];
        return true;
    }
    if (cmd == "click") {
        if (w.size() != 2) return Fail(error, "click needs an object name: '" + line + "'");
        c.kind = Kind::Click;
        c.name = w[1];
        return true;
    }
    if (cmd == "scene") {
        if (w.size() != 2) return Fail(error, "scene needs a name: '" + line + "'");
        c.kind = Kind::Scene;
        c.name = w[1];
        return true;
    }
    if (cmd == "ads") {
        if (w.size() != 3)
            return Fail(error, "ads needs fill 0|1 or load-seconds S: '" + line + "'");
        c.kind = Kind::Ads;
        c.name = w[1];
        c.value = w[2];
        return true;
    }
    // Commands without arguments share this table; an extra word after one of them is an error.
    static const std::pair<const char*, Kind> plain[] = {
        {"dump", Kind::Dump}, {"log", Kind::Log}, {"quit", Kind::Quit}, {"kill", Kind::Kill}};
    for (auto& [name, kind] : plain) {
        if (cmd != name) continue;
        if (w.size() != 1) return Fail(error, "unexpected words after " + cmd + ": '" + line + "'");
        c.kind = kind;
        return true;
    }
    return Fail(error, "unknown command '" + cmd + "'");
}
