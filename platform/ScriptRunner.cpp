// Every line is carried out as soon as it is read and its output flushed, so a program can
// drive the app through a pipe.
#include "platform/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/StateReporter.h"

// Plays script commands against the engine, one line at a time. Input commands only collect into
// next_; nothing reaches the engine until a frames or wait command runs RunFrames, which hands
// next_ to each frame and then clears its one-frame parts. Failures travel back as false with the
// message in error_, and Run turns them into a line number and exit status 2. Dump gathers the
// engine's state and lets the reporters in the scene add to it.
int64_t ScriptRunner::WallClockAt(double gameTime) {
    // Rounding the total, not each step, keeps errors from adding up: one frame gives 17 ms past
    // the start, three give 50, not 51.
    return kWallClockStartMs + std::llround(gameTime * 1000.0);
}

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, std::ostream& err, AdsCommand ads)
    : engine_(engine), out_(out), err_(err), ads_(std::move(ads)) {
    engine_.SetWallClock(kWallClockStartMs);
}

int ScriptRunner::Run(std::istream& script) {
    std::string line;
    // finished_ is tested before reading, so no further line is taken from a pipe after quit.
    while (!finished_ && std::getline(script, line)) {
        if (!RunLine(line)) {
            err_ << "line " << lineNumber_ << ": " << error_ << "\n";
            err_.flush();
            return 2;
        }
        out_.flush();
    }
    // A script that ends without quit still quits the engine. Calling Execute directly leaves the
    // line count alone.
    if (!finished_) Execute("quit");
    return status_;
}

bool ScriptRunner::RunLine(const std::string& line) {
    ++lineNumber_;
    return Execute(line);
}

bool ScriptRunner::Fail(const std::string& message) {
    error_ = message;
    return false;
}

bool ScriptRunner::Execute(const std::string& line) {
    ScriptCommand command;
    std::string error;
    if (!ParseScriptLine(line, command, error)) return Fail(error);
    return Execute(command, line);
}

bool ScriptRunner::Execute(const ScriptCommand& c, const std::string& line) {
    using Kind = ScriptCommand::Kind;
    auto& p = next_.pointer;
    switch (c.kind) {
        case Kind::None:
            return true;
        case Kind::Frames:
            RunFrames(c.frames);
            return error_.empty();
        case Kind::Wait:
            // Rounds up to whole frames: 0.11 s is 6.6 frames, so 7 run. The small subtraction
            // keeps a quotient a hair above a whole number, as 0.1 s could give for 6, from
            // costing an extra frame.
            RunFrames(static_cast<long>(std::ceil(c.seconds / kFrameTime - 1e-6)));
            return error_.empty();
        case Kind::Press:
            p.position = c.point;
            // pressed lasts for one frame, while held stays set across frames until a release.
            p.pressed = p.held = true;
            return true;
        case Kind::Move:
            p.position = c.point;
            return true;
        case Kind::Release:
            p.position = c.point;
            p.released = true, p.held = false;
            return true;
        case Kind::Touch:
            next_.touches.push_back({c.touchId, c.point, c.phase});
            return true;
        case Kind::Key:
            next_.keysDown.push_back(c.name);
            return true;
        case Kind::Click:
            // Catches an unknown name at once; whether a shown button takes the click is known
            // only after the next frame.
            if (!engine_.FindObject(c.name)) return Fail("no object named '" + c.name + "'");
            next_.clicks.push_back(c.name);
            clickLines_.push_back(lineNumber_);
            return true;
        case Kind::Scene:
            if (!engine_.HasScene(c.name)) return Fail("unknown scene '" + c.name + "'");
            engine_.LoadScene(c.name);
            // Applied right away, so a dump on the next line already sees the new scene without
            // running a frame.
            engine_.ApplyPendingScene();
            return true;
        case Kind::Ads:
            if (!ads_ || !ads_(c.name, c.value))
                return Fail("ads needs fill 0|1 or load-seconds S: '" + line + "'");
            return true;
        case Kind::Dump:
            // Indent -1 keeps the dump on one line, and invalid UTF-8 in a text is replaced
            // instead of throwing.
            out_ << Dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
            return true;
        case Kind::Log:
            if (size_t dropped = engine_.log.TakeDropped())
                out_ << "log: (" << dropped << " earlier lines dropped)\n";
            for (auto& l : engine_.log.TakeLines())
                out_ << "log: " << l << "\n";
            return true;
        case Kind::Quit:
            engine_.Quit();
            finished_ = true;
            return true;
        case Kind::Kill:
            // _Exit skips destructors and stream flushing, so pending output must be written here
            // first.
            out_.flush();
            std::_Exit(0);
    }
    return true;
}

void ScriptRunner::RunFrames(long count) {
    for (long i = 0; i < count; ++i) {
        // The wall clock passed in is the one for the end of this frame, in step with the game
        // time.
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
        // One-frame input is dropped after each frame, so "click x" and "frames 3" click only in
        // the first. Position and held carry over.
        next_.pointer.pressed = next_.pointer.released = false;
        next_.touches.clear();
        next_.keysDown.clear();
        next_.clicks.clear();
    }
}

// Names of the buttons a click would find now, each once, in hierarchy order.
nlohmann::json ScriptRunner::ShownButtons() const {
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

nlohmann::json ScriptRunner::Dump() const {
    nlohmann::json state;
    state["scene"] = engine_.sceneName();
    state["time"] = engine_.time();
    // Defaults that keep these keys in the dump even when no reporter fills them.
    state["panels"] = nlohmann::json::object();
    state["currentPanel"] = nullptr;
    state["context"] = nlohmann::json::object();
    nlohmann::json texts = nlohmann::json::object();
    std::vector<const StateReporter*> reporters;
    engine_.ForEachRoot([&](SceneObject& root) {
        std::vector<UIText*> shown;
        root.GetAllInChildren(shown);
        for (auto* t : shown)
            texts[t->object().name] = t->text;
        std::vector<Behaviour*> all;
        // Reporters are collected from inactive objects too, unlike the texts above.
        root.GetAllInChildren(all, true);
        for (auto* b : all)
            if (auto* r = dynamic_cast<const StateReporter*>(b)) reporters.push_back(r);
    });
    state["texts"] = texts;
    state["buttons"] = ShownButtons();
    state["prefs"] = engine_.prefs.Entries();
    // Reporters run last, so they can extend or replace the entries set above.
    for (auto* r : reporters)
        r->Report(state);
    return state;
}
