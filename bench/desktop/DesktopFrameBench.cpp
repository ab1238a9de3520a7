// CPU time of whole desktop frames (steps, drawing, present) while six lines clear at once in the
// "TetrisGame" scene, in a real window; run it under Xvfb. Reports the 50th and 99th percentile
// and the longest frame, of the main thread and of the whole process: without a graphics card the
// GL driver rasterizes on threads of its own, which the process time includes.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "app/Settings.h"
#include "bench/support/SixLineClear.h"
#include "blockpuzzle/BP_GameController.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "shell/SceneController.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr int kClearFrames = 30;  // the clear animations last 0.5 s at 60 frames a second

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

class SdlVideo {
  public:
    SdlVideo() : ok_(SDL_Init(SDL_INIT_VIDEO) == 0) {}
    ~SdlVideo() { SDL_Quit(); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_;
};

struct WindowedTetris {
    SdlVideo video;
    std::string error;
    Log windowLog;
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(540, 960, false, windowLog, error);
    TestWorld world;
    std::unique_ptr<SdlRenderer> renderer;
    BP_GameController* game = nullptr;

    WindowedTetris() {
        if (!window) return;
        SDL_Point size = window->PixelSize();
        world.engine->SetScreenSize(size.x, size.y);
        renderer = std::make_unique<SdlRenderer>(window->renderer(), world.log);
        world.prefs->SetInt("SHOWDEMO", 1);  // Play opens the board at once
        RegisterScenes(*world.engine, Settings{});
        world.engine->LoadScene("TetrisGame");
        world.engine->ApplyPendingScene();
        Frame();
        world.engine->FindFirst<SceneController>()->Play();
        game = world.engine->FindFirst<BP_GameController>();
        for (int i = 0; i < 60; ++i)
            Frame();
    }
    void Frame() {
        world.Frames(1);
        renderer->Collect(*world.engine);
        renderer->Draw();
        window->Present();
    }
    void DropPlus() { ::DropPlus(*game, *world.prefs); }
};

void BM_DesktopFrameDuringSixLineClear(benchmark::State& state) {
    WindowedTetris scene;
    if (!scene.window || !scene.video.ok()) {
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

}  // namespace
