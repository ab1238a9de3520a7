// The desktop loop: read input, run the frame, draw, present, and sleep while nothing moves.
#include "platform/sdl/SdlBackend.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <system_error>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRecorder.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kMaxFrameTime = 0.1;  // longer frames (a stall) count as this
constexpr double kFrameTime = ScriptRunner::kFrameTime;
// Past this a timed wait is as good as none: SDL counts its time-out in int milliseconds.
constexpr double kLongestTimedWait = 86400;
// A wait at least this long, after frames were drawn, gives the freed heap back first.
constexpr double kTrimWait = 1;

class SdlLibrary {
  public:
    SdlLibrary() : ok_(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {}
    ~SdlLibrary() { SDL_Quit(); }
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_;
};

// Points the engine at the sound output for as long as the backend runs.
class AudioBinding {
  public:
    AudioBinding(Engine& engine, SdlAudio& audio) : engine_(engine) { engine_.audio = &audio; }
    ~AudioBinding() { engine_.audio = nullptr; }
    AudioBinding(const AudioBinding&) = delete;
    AudioBinding& operator=(const AudioBinding&) = delete;

  private:
    Engine& engine_;
};

// Lets other threads (the network's, the picture worker) end the loop's wait with an event of
// their own, for as long as the loop runs.
class WakeBinding {
  public:
    explicit WakeBinding(Engine& engine) : engine_(engine) { engine_.SetWake(&Push); }
    ~WakeBinding() { engine_.SetWake(nullptr); }
    WakeBinding(const WakeBinding&) = delete;
    WakeBinding& operator=(const WakeBinding&) = delete;

  private:
    static void Push() {
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event);
    }
    Engine& engine_;
};

int Milliseconds(double seconds) {
    return static_cast<int>(std::ceil(seconds * 1000));
}

// Blocks until an event comes or `seconds` have passed; the event stays in the queue.
void WaitForEvent(double seconds) {
    if (seconds >= kLongestTimedWait)
        SDL_WaitEvent(nullptr);
    else
        SDL_WaitEventTimeout(nullptr, Milliseconds(seconds));
}

// Drawing a scene for the first time frees a good deal: the GL's compiles, the pictures of shapes
// and texts once uploaded. The allocator keeps those pages unless told to give them back.
void ReturnFreedMemory() {
    malloc_trim(0);
}

void UpdateScreenSize(Engine& engine, const SdlWindow& window) {
    SDL_Point size = window.PixelSize();
    engine.SetScreenSize(size.x, size.y);
}

// Reading the font configuration takes a while: the window opens meanwhile, unless no thread can
// be had, and then the fonts are looked up when they are needed.
std::future<FontFiles> LookUpFonts() {
    try {
        return std::async(std::launch::async, FindFontFiles);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, FindFontFiles);
    }
}

int64_t SystemClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Live play. The loop knows nothing moves when the engine says the next change is some time
// away (nothing animates, no pointer is down, no sequence waits on a condition or a frame end,
// no behaviour or pump is busy), the drawing had no burst or pop under way, and no event came
// in: then it blocks until that time (or until the sound device is due to close), or for good
// when nothing is due, and an event wakes it at once. The frame after a wait counts the whole wait,
// so timed steps keep their time. A frame whose picture is the one on screen is not drawn again.
// While recording, every frame is 1/60 s of game time, as in the headless replay, so the loop
// keeps to that pace instead of sleeping.
int PlayLive(Engine& engine, SdlWindow& window, SdlRenderer& renderer, SdlAudio& audio,
             SdlRecorder* recorder) {
    SdlInput input(window);
    WakeBinding wake(engine);
    Clock::time_point last = Clock::now(), deadline = last;
    double slept = 0;  // what the last wait was for, in seconds; 0 after a frame without one
    bool controllersSought = false;
    bool drewSinceTrim = false;
    for (;;) {
        bool arrived = false, exposed = false;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            arrived = true;
            // The window may have lost what it showed (uncovered, resized, restored).
            exposed = exposed || event.type == SDL_WINDOWEVENT;
            if (event.type == SDL_QUIT) {
                if (recorder) recorder->Finish();
                engine.Quit();
                return 0;
            }
            // A recording keeps one screen size: the script has no way to say it changed.
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 &&
                !event.key.repeat && !recorder)
                window.ToggleFullscreen();
            input.Handle(event);
        }
        Clock::time_point now = Clock::now();
        // A wait counts whole, up to what it was for; a stall counts as a long frame.
        double cap = std::max(kMaxFrameTime, slept);
        double elapsed = std::min(std::chrono::duration<double>(now - last).count(), cap);
        if (arrived && slept > 0) {
            // An event cut the wait short: the quiet stretch is a frame of its own, so what the
            // event sets going starts now instead of leaping by the time spent waiting.
            engine.RunFrame(FrameInput{}, elapsed, SystemClockMs());
            elapsed = 0;
        }
        slept = 0;
        double dt = recorder ? kFrameTime : elapsed;
        int64_t wall =
            recorder ? ScriptRunner::WallClockAt(engine.preciseTime() + dt) : SystemClockMs();
        last = now;
        FrameInput frame = input.TakeFrame();
        if (recorder) recorder->Frame(frame);
        UpdateScreenSize(engine, window);
        audio.ReportOpening();
        engine.RunFrame(frame, dt, wall);
        bool presented = renderer.Collect(engine) || exposed;
        if (presented) {
            window.Present(renderer.Draw(window.BeginFrame() && !exposed));
            drewSinceTrim = true;
        }
        // Controllers are welcome, not needed: they are looked for once the first frame shows,
        // and those plugged in already come as added then.
        if (!controllersSought) {
            SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
            controllersSought = true;
        }
        bool moving = renderer.moving();

        double seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
        audio.CloseWhenQuiet(seconds);
        double idle = std::min(engine.SecondsUntilNextChange(), audio.SecondsUntilQuiet(seconds));
        if (!recorder && !arrived && !moving && idle > 0) {
            slept = std::min(idle, kLongestTimedWait);
            if (drewSinceTrim && slept >= kTrimWait) {
                ReturnFreedMemory();
                drewSinceTrim = false;
            }
            WaitForEvent(slept);
            deadline = Clock::now();
        } else if (recorder || !window.vsync() || !presented) {
            // 60 frames a second on average, aiming at fixed deadlines; events wait in the
            // queue, so a stream of mouse motion cannot speed the frames up. A present that
            // waits for the display paces the loop by itself.
            now = Clock::now();
            deadline += std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(kFrameTime));
            if (deadline < now - std::chrono::milliseconds(100)) deadline = now;
            double ahead = std::chrono::duration<double>(deadline - now).count();
            if (ahead > 0) SDL_Delay(static_cast<Uint32>(Milliseconds(ahead)));
        }
    }
}

// A headless script played in the window; the script is the only input.
int PlayScript(Engine& engine, SdlWindow& window, SdlRenderer& renderer, SdlAudio& audio,
               const BackendOptions& options) {
    std::ifstream script(options.scriptPath);
    if (!script) {
        std::cerr << "puzzleduo: script " << options.scriptPath << " cannot be read\n";
        return 2;
    }
    ScriptRunner driver(engine, std::cout, std::cerr, options.adsCommand);
    driver.SetFrameHook([&] {
        // Window events are drained so the window stays responsive; they are not input here.
        SDL_PumpEvents();
        bool exposed = SDL_HasEvent(SDL_WINDOWEVENT);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        audio.ReportOpening();
        renderer.Collect(engine);
        window.Present(renderer.Draw(window.BeginFrame() && !exposed));
        UpdateScreenSize(engine, window);
    });
    int status = driver.Run(script);
    if (status != 0 || options.screenshotPath.empty()) return status;
    renderer.Collect(engine);
    renderer.Draw(window.BeginFrame());
    std::string error;
    if (!window.SavePicture(options.screenshotPath, error)) {
        std::cerr << "puzzleduo: screenshot " << options.screenshotPath
                  << " cannot be written: " << error << "\n";
        return 1;
    }
    std::ofstream drawn(options.screenshotPath + ".json");
    drawn << nlohmann::json{{"window", {window.PixelSize().x, window.PixelSize().y}},
                            {"pixelsPerUnit", renderer.pixelsPerUnit()},
                            {"items", renderer.drawn()}}
          << "\n";
    if (!drawn) {
        std::cerr << "puzzleduo: " << options.screenshotPath << ".json cannot be written\n";
        return 1;
    }
    return 0;
}

}  // namespace

SdlBackend::SdlBackend() {
    SdlWindow::TuneSoftwareGl();
}

int SdlBackend::Run(Engine& engine, const BackendOptions& options) {
    SdlLibrary sdl;
    if (!sdl.ok()) {
        engine.log.Write(std::string("The window couldn't open: ") + SDL_GetError());
        return 1;
    }
    SdlAudio audio(engine.log);
    AudioBinding binding(engine, audio);
    std::future<FontFiles> fonts = LookUpFonts();
    bool scripted = !options.scriptPath.empty();
    bool recording = !scripted && !options.recordPath.empty();
    std::string error;
    auto window = SdlWindow::Open(options.width, options.height, !recording, engine.log, error);
    if (!window) {
        engine.log.Write("The window couldn't open: " + error);
        return 1;
    }
    UpdateScreenSize(engine, *window);
    SdlRenderer renderer(window->renderer(), engine.log, fonts.get());
    if (scripted) return PlayScript(engine, *window, renderer, audio, options);
    if (!recording) return PlayLive(engine, *window, renderer, audio, nullptr);
    SdlRecorder recorder(engine);
    SDL_Point size = window->PixelSize();
    if (!recorder.Open(options.recordPath, options.seed, size.x, size.y)) {
        std::cerr << "puzzleduo: " << options.recordPath << " cannot be written\n";
        return 2;
    }
    return PlayLive(engine, *window, renderer, audio, &recorder);
}
