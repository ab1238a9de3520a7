// Every line is carried out as soon as it is read and its output flushed, so a program can
// drive the app through a pipe.
#include "platform/headless/HeadlessDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/StateReporter.h"

namespace {

// A '#' starts a comment wherever it stands, even inside a word: "press 10 20 # tap" gives three
// words. There is no quoting, so an argument cannot contain a space.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// A number from `min` to `max`; NaN and infinities fail the range test too.
bool ParseNumber(const std::string& text, double min, double max, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it can't use, so "12px" leaves `end` on the 'p' and
    // fails. Empty text needs its own test: there `end` already points at the terminator and the
    // value would pass as 0.
    return end && *end == '\0' && !text.empty() && value >= min && value <= max;
}

// The lower bound is 0. Any spelling strtod reads is accepted if the value is whole: "1e3" is
// 1000, while "2.5" and "-1" fail.
bool ParseWholeNumber(const std::string& text, double max, double& value) {
    return ParseNumber(text, 0, max, value) && value == std::floor(value);
}

// The point must be the last two words of the line, so the size test also refuses extra words:
// with `at` 1, "press 10 20" has exactly three. `p` is left alone on failure.
bool ParsePoint(const std::vector<std::string>& w, size_t at, Vec2& p) {
    const double limit = HeadlessDriver::kMaxPixel;
    double x, y;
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
    if (k == "back" || k == "left" || k == "right" || k == "up" || k == "down") return true;
    return k.size() == 1 && k[0] >= 'a' && k[0] <= 'z';
}

}  // namespace

// Worked out from the total game time rather than added up per frame, so rounding never
// accumulates: 60 frames come to 1000 ms, not 60 times 17.
int64_t HeadlessDriver::WallClockAt(double gameTime) {
    return kWallClockStartMs + std::llround(gameTime * 1000.0);
}

HeadlessDriver::HeadlessDriver(Engine& engine, std::ostream& out, std::ostream& err, AdsCommand ads)
    : engine_(engine), out_(out), err_(err), ads_(std::move(ads)) {
    engine_.SetWallClock(kWallClockStartMs);
}

// Stops at the first line that fails and returns 2. Output is flushed after each line that
// succeeds, before the next read can block.
int HeadlessDriver::Run(std::istream& script) {
    std::string line;
    while (!finished_ && std::getline(script, line)) {
        if (!RunLine(line)) {
            err_ << "line " << lineNumber_ << ": " << error_ << "\n";
            err_.flush();
            return 2;
        }
        out_.flush();
    }
    // A script that ends without "quit" still shuts the engine down as if it had one.
    if (!finished_) Execute("quit");
    return status_;
}

// Blank and comment lines count too, so the number in a message matches the script file.
bool HeadlessDriver::RunLine(const std::string& line) {
    ++lineNumber_;
    return Execute(line);
}

bool HeadlessDriver::Fail(const std::string& message) {
    error_ = message;
    return false;
}

// Input commands only add to `next_`; nothing reaches the engine until "frames" or "wait" runs a
// frame. Words are checked before anything is queued, so a refused line leaves `next_` as it was.
bool HeadlessDriver::Execute(const std::string& line) {
    std::vector<std::string> w = Words(line);
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    double number;
    Vec2 point;
    if (cmd == "frames") {
        if (w.size() != 2 || !ParseWholeNumber(w[1], kMaxFrames, number))
            return Fail("frames needs a whole number of frames up to 5184000: '" + line + "'");
        RunFrames(static_cast<long>(number));
        return error_.empty();
    }
    if (cmd == "wait") {
        if (w.size() != 2 || !ParseNumber(w[1], 0, kMaxWaitSeconds, number))
            return Fail("wait needs a number of seconds up to 86400: '" + line + "'");
        // Rounds up to whole frames: 0.01 s is 0.6 of a frame and runs one. The small subtraction
        // keeps floating-point noise from adding a frame, so 0.5 s stays at 30 even if the
        // division lands just above it.
        RunFrames(static_cast<long>(std::ceil(number / kFrameTime - 1e-6)));
        return error_.empty();
    }
    if (cmd == "press" || cmd == "move" || cmd == "release") {
        if (!ParsePoint(w, 1, point))
            return Fail(cmd + " needs X Y in pixels up to 100000 each way: '" + line + "'");
        // Lines before the same frame merge: the last position wins, and a press followed by a
        // release gives a frame with both edges set and `held` false.
        auto& p = next_.pointer;
        p.position = point;
        if (cmd == "press") p.pressed = p.held = true;
        if (cmd == "release") p.released = true, p.held = false;
        return true;
    }
    if (cmd == "touch") {
        TouchPhase phase;
        double id;
        if (w.size() != 5 || !ParsePhase(w[1], phase) || !ParseWholeNumber(w[2], kMaxTouchId, id) ||
            !ParsePoint(w, 3, point))
            return Fail("touch needs PHASE ID X Y (ID from 0 to 1000): '" + line + "'");
        next_.touches.push_back({static_cast<int>(id), point, phase});
        return true;
    }
    if (cmd == "key") {
        if (w.size() != 2 || !IsKeyName(w[1])) return Fail("unknown key: '" + line + "'");
        next_.keysDown.push_back(w[1]);
        return true;
    }
    if (cmd == "click") {
        if (w.size() != 2) return Fail("click needs an object name: '" + line + "'");
        // Only the object's existence is checked here. Whether it is a shown button is learned
        // when the frame runs, so the line number is kept for that message.
        if (!engine_.FindObject(w[1])) return Fail("no object named '" + w[1] + "'");
        next_.clicks.push_back(w[1]);
        clickLines_.push_back(lineNumber_);
        return true;
    }
    if (cmd == "scene") {
        if (w.size() != 2) return Fail("scene needs a name: '" + line + "'");
        if (!engine_.HasScene(w[1])) return Fail("unknown scene '" + w[1] + "'");
        engine_.LoadScene(w[1]);
        // Applied at once, without waiting for a frame, so a "click" or "dump" on the next line
        // looks at the new scene.
        engine_.ApplyPendingScene();
        return true;
    }
    if (cmd == "ads") {
        if (w.size() != 3 || !ads_ || !ads_(w[1], w[2]))
            return Fail("ads needs fill 0|1 or load-seconds S: '" + line + "'");
        return true;
    }
    if (cmd != "dump" && cmd != "log" && cmd != "quit" && cmd != "kill")
        return Fail("unknown command '" + cmd + "'");
    if (w.size() != 1) return Fail("unexpected words after " + cmd + ": '" + line + "'");
    if (cmd == "dump") {
        // Printed on one line, so a reader on a pipe can take one line per dump. Invalid UTF-8 in
        // a text is replaced; the library's default would throw.
        out_ << Dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    } else if (cmd == "log") {
        if (size_t dropped = engine_.log.TakeDropped())
            out_ << "log: (" << dropped << " earlier lines dropped)\n";
        for (auto& l : engine_.log.TakeLines())
            out_ << "log: " << l << "\n";
    } else if (cmd == "quit") {
        engine_.Quit();
        finished_ = true;
    } else {  // kill
        // _Exit runs no destructors and need not flush streams, so output is pushed out first.
        // Unlike "quit", the engine is not told.
        out_.flush();
        std::_Exit(0);
    }
    return true;
}

// Queued input goes to the first frame of the batch only; later frames see just the pointer's
// position and `held`. A failed click ends the batch early, with the message in `error_` for
// Execute to return.
void HeadlessDriver::RunFrames(long count) {
    for (long i = 0; i < count; ++i) {
        engine_.RunFrame(next_, kFrameTime, WallClockAt(engine_.preciseTime() + kFrameTime));
        if (frameHook_) frameHook_();
        std::vector<std::string> failed = engine_.TakeFailedClicks();
        if (!failed.empty()) {
            long at = clickLines_.empty() ? lineNumber_ : clickLines_.front();
            lineNumber_ = at;
            error_ = "no shown button named '" + failed.front() + "'";
            return;
        }
        clickLines_.clear();
        // `held` and the position stay, so a press lasts over many frames until a "release" line.
        next_.pointer.pressed = next_.pointer.released = false;
        next_.touches.clear();
        next_.keysDown.clear();
        next_.clicks.clear();
    }
}

// Names of the buttons a click would find now, each once, in hierarchy order.
nlohmann::json HeadlessDriver::ShownButtons() const {
    // A vector with a linear search keeps hierarchy order, which a set would lose.
    std::vector<std::string> names;
    engine_.ForEachRoot([&](SceneObject& root) {
        std::vector<Button*> buttons;
        root.GetAllInChildren(buttons);
        for (auto* b : buttons)
            if (b->interactable &&
                std::find(names.begin(), names.end(), b->object().name) == names.end())
                names.push_back(b->object().name);
    });
    return names;
}

nlohmann::json HeadlessDriver::Dump() const {
    nlohmann::json state;
    state["scene"] = engine_.sceneName();
    state["time"] = engine_.time();
    // These keys get empty values first, so they are present even when no reporter fills them.
    state["panels"] = nlohmann::json::object();
    state["currentPanel"] = nullptr;
    state["context"] = nlohmann::json::object();
    nlohmann::json texts = nlohmann::json::object();
    std::vector<const StateReporter*> reporters;
    engine_.ForEachRoot([&](SceneObject& root) {
        std::vector<UIText*> shown;
        root.GetAllInChildren(shown);
        // Keyed by object name: where two shown texts share a name, the later one in the walk
        // wins.
        for (auto* t : shown)
            texts[t->object().name] = t->text;
        std::vector<Behaviour*> all;
        root.GetAllInChildren(all, true);
        for (auto* b : all)
            if (auto* r = dynamic_cast<const StateReporter*>(b)) reporters.push_back(r);
    });
    state["texts"] = texts;
    state["buttons"] = ShownButtons();
    state["prefs"] = engine_.prefs.Entries();
    // Reporters run last, on the finished state, so what they write is not overwritten by the
    // general entries above.
    for (auto* r : reporters)
        r->Report(state);
    return state;
}
