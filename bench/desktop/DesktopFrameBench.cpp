// CPU time of whole desktop frames (steps, drawing, present) in a real window; run it under Xvfb.
// Per frame while six lines clear at once in the "TetrisGame" scene: the 50th and 99th percentile
// and the longest frame, of the main thread and of the whole process (without a graphics card the
// GL driver rasterizes on threads of its own, which the process time includes). Per animation:
// the process time of a whole six-line clear and of a whole 2048 move, drawing only the frames
// whose picture changed, as the live loop does.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "app/Settings.h"
#include "bench/support/SixLineClear.h"
#include "blockpuzzle/BP_GameController.h"
#include "game2048/GameManager2048.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "shell/SceneController.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr int kClearFrames = 30;  // the clear animations last 0.5 s at 60 frames a second
// Frames from a drop or a key until the picture rests: the clear with its bursts, and the slide,
// the pause before the new tile and its pop.
constexpr int kWholeClearFrames = 70;
constexpr int kWholeMoveFrames = 20;

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Percentiles of frame times, as benchmark counters in milliseconds.
void Report(benchmark::State& state, const std::string& name, std::vector<double> frames) {
    std::sort(frames.begin(), frames.end());
    auto at = [&](double share) {
        return frames[std::min(frames.size() - 1, static_cast<size_t>(share * frames.size()))];
    };
    state.counters[name + "_p50_ms"] = at(0.5) * 1e3;
    state.counters[name + "_p99_ms"] = at(0.99) * 1e3;
    state.counters[name + "_max_ms"] = frames.back() * 1e3;
}

// With the program's own settings of the software GL.
class SdlVideo {
  public:
    SdlVideo() {
        SdlWindow::TuneSoftwareGl();
        ok_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    ~SdlVideo() { SDL_Quit(); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_ = false;
};

// A scene in a 540x960 window with its board open.
struct WindowedScene {
    SdlVideo video;
    std::string error;
    Log windowLog;
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(540, 960, false, windowLog, error);
    TestWorld world;
    std::unique_ptr<SdlRenderer> renderer;

    WindowedScene(const std::string& scene, const std::string& demoKey) {
        if (!window) return;
        SDL_Point size = window->PixelSize();
        world.engine->SetScreenSize(size.x, size.y);
        renderer = std::make_unique<SdlRenderer>(window->renderer(), world.log);
        world.prefs->SetInt(demoKey, 1);  // Play opens the board at once
        RegisterScenes(*world.engine, Settings{});
        world.engine->LoadScene(scene);
        world.engine->ApplyPendingScene();
        Frame();
        world.engine->FindFirst<SceneController>()->Play();
        for (int i = 0; i < 60; ++i)
            Frame();
    }
    bool ok() const { return window && video.ok(); }
    void Frame() {
        world.Frames(1);
        renderer->Collect(*world.engine);
        window->Present(renderer->Draw(window->BeginFrame()));
    }
    // A frame as the live loop runs it: drawn only when its picture changed. True when drawn.
    bool LiveFrame() {
        world.Frames(1);
        if (!renderer->Collect(*world.engine)) return false;
        window->Present(renderer->Draw(window->BeginFrame()));
        return true;
    }
    // Process CPU seconds of `frames` live frames, and how many of them were drawn.
    double LiveFrames(int frames, int& drawn) {
        double start = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        for (int i = 0; i < frames; ++i)
            drawn += LiveFrame();
        return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - start;
    }
};

struct WindowedTetris : WindowedScene {
    BP_GameController* game = nullptr;
    WindowedTetris() : WindowedScene("TetrisGame", "SHOWDEMO") {
        if (ok()) game = world.engine->FindFirst<BP_GameController>();
    }
    void DropPlus() { ::DropPlus(*game, *world.prefs); }
};

void BM_DesktopFrameDuringSixLineClear(benchmark::State& state) {
    WindowedTetris scene;
    if (!scene.ok()) {
        state.SkipWithError(("no window: " + scene.error).c_str());
        return;
    }
    std::vector<double> process, main;
    int frame = kClearFrames;
    for (auto _ : state) {
        if (frame == kClearFrames) {
            for (int i = 0; i < 40; ++i)  // the last bursts go back to their pool
                scene.Frame();
            scene.DropPlus();
            frame = 0;
        }
        double start = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        double mainStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        scene.Frame();
        main.push_back(CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart);
        process.push_back(CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - start);
        state.SetIterationTime(process.back());
        ++frame;
    }
    if (scene.game->GetBoard().GetScore() < 200) state.SkipWithError("no six-line clear");
    Report(state, "process", std::move(process));
    Report(state, "main", std::move(main));
}
BENCHMARK(BM_DesktopFrameDuringSixLineClear)
    ->UseManualTime()
    ->Iterations(kClearFrames * 100)
    ->Unit(benchmark::kMillisecond);

void BM_DesktopWholeSixLineClear(benchmark::State& state) {
    WindowedTetris scene;
    if (!scene.ok()) {
        state.SkipWithError(("no window: " + scene.error).c_str());
        return;
    }
    int drawn = 0;
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i)
            scene.Frame();
        scene.DropPlus();
        state.SetIterationTime(scene.LiveFrames(kWholeClearFrames, drawn));
    }
    if (scene.game->GetBoard().GetScore() < 200) state.SkipWithError("no six-line clear");
    state.counters["drawn_frames"] = static_cast<double>(drawn) / state.iterations();
}
BENCHMARK(BM_DesktopWholeSixLineClear)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

void BM_DesktopAnimated2048Move(benchmark::State& state) {
    WindowedScene scene("TesraGame", "2048_SHOWDEMO");
    if (!scene.ok()) {
        state.SkipWithError(("no window: " + scene.error).c_str());
        return;
    }
    auto* flow = scene.world.engine->FindFirst<SceneController>();
    auto* game = scene.world.engine->FindFirst<game2048::GameManager2048>();
    const char* keys[] = {"left", "down", "right", "up"};
    int move = 0, drawn = 0;
    for (auto _ : state) {
        scene.world.input.keysDown = {keys[move++ % 4]};
        state.SetIterationTime(scene.LiveFrames(kWholeMoveFrames, drawn));
        if (flow->currentPanel) {  // lost: start again, untimed
            for (int i = 0; i < 70; ++i)
                scene.Frame();
            flow->Restart();
            game->Restart();
            for (int i = 0; i < 20; ++i)
                scene.Frame();
        }
    }
    state.counters["drawn_frames"] = static_cast<double>(drawn) / state.iterations();
}
BENCHMARK(BM_DesktopAnimated2048Move)
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
