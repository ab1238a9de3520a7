// The session recorder.
// Input commands apply to the next frame the driver runs, so a frame's events are written
// after the frames before it and that frame counts towards the next `frames` line.
#include "platform/sdl/SdlRecorder.h"

#include <cmath>
#include <filesystem>
#include <iostream>

#include "platform/Engine.h"

namespace {

const char* PhaseName(TouchPhase phase) {
    static const char* const names[] = {"began", "moved", "stationary", "ended", "canceled"};
    return names[static_cast<int>(phase)];
}

}  // namespace

SdlRecorder::SdlRecorder(Engine& engine)
    : engine_(engine), state_(engine, std::cout, std::cerr, {}) {}

bool SdlRecorder::Open(const std::string& path, uint64_t seed, int screenW, int screenH) {
    path_ = path;
    out_.open(path);
    if (!out_) return false;
    out_ << "# seed " << seed << "\n"
         << "# screen " << screenW << "x" << screenH << "\n"
         << "# replay: puzzleduo --headless --scene " << engine_.sceneName() << " --seed " << seed
         << " --screen " << screenW << "x" << screenH << " --script FILE\n";
    return static_cast<bool>(out_);
}

void SdlRecorder::Frame(const FrameInput& input) {
    const auto& p = input.pointer;
    bool moved = !p.pressed && !p.released && !(p.position == lastPosition_);
    if (!p.pressed && !p.released && !moved && input.touches.empty() && input.keysDown.empty()) {
        ++pendingFrames_;
        return;
    }
    if (pendingFrames_ > 0) out_ << "frames " << pendingFrames_ << "\n";
    pendingFrames_ = 1;
    // Up and down again within one frame leaves the pointer held: the release comes first.
    bool releaseFirst = p.pressed && p.released && p.held;
    if (releaseFirst) WritePointer("release", p.position);
    if (p.pressed) WritePointer("press", p.position);
    if (p.released && !releaseFirst) WritePointer("release", p.position);
    if (moved) WritePointer("move", p.position);
    for (const Touch& t : input.touches)
        out_ << "touch " << PhaseName(t.phase) << " " << t.fingerId << " "
             << std::lround(t.position.x) << " " << std::lround(t.position.y) << "\n";
    for (const std::string& key : input.keysDown)
        out_ << "key " << key << "\n";
}

void SdlRecorder::WritePointer(const char* command, Vec2 at) {
    out_ << command << " " << std::lround(at.x) << " " << std::lround(at.y) << "\n";
    lastPosition_ = at;
}

void SdlRecorder::Finish() {
    if (pendingFrames_ > 0) out_ << "frames " << pendingFrames_ << "\n";
    out_ << "dump\nquit\n";
    out_.close();
    std::ofstream final(std::filesystem::path(path_).replace_extension(".dump.json"));
    final << state_.Dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}
