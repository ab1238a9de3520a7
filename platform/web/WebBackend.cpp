// No blocking loop: the browser calls one frame at a time, so nothing here may wait. Starting
// the loop leaves Run without unwinding its caller, so the engine and everything main() made
// live on for the page's life; the page's own state is on the heap.
#include "platform/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"

// Copies the store's folder to IndexedDB; a sync asked for while one runs follows it.
EM_JS(void, puzzleduo_sync_store, (), {
    var sync = Module.puzzleduoSync || (Module.puzzleduoSync = {busy : false, again : false});
    var run = function() {
        sync.busy = true;
        FS.syncfs(
            false, function(error) {
                if (error) console.error("The store could not be saved to IndexedDB", error);
                sync.busy = false;
                if (sync.again) {
                    sync.again = false;
                    run();
                }
            });
    };
    if (sync.busy)
        sync.again = true;
    else
        run();
});

// A page that is hidden may be closed without another word, as an app sent to the background
// may be killed: the game is kept then, as on an orderly quit.
EM_JS(void, puzzleduo_save_on_leaving, (void* page), {
    var leave = function() {
        Module._puzzleduo_leave(page);
    };
    document.addEventListener(
        "visibilitychange", function() {
            if (document.visibilityState == "hidden") leave();
        });
    window.addEventListener("pagehide", leave);
});

EM_JS(int, puzzleduo_page_width, (), { return window.innerWidth; });
EM_JS(int, puzzleduo_page_height, (), { return window.innerHeight; });

EM_JS(void, puzzleduo_keep_page, (void* page), { Module.puzzleduoPage = page; });

EM_JS(void, puzzleduo_first_frame, (), {
    Module.firstFrameAt = performance.now();
    window.dispatchEvent(new Event("puzzleduo-first-frame"));
});

namespace {

constexpr double kMaxFrameTime = 0.1;  // longer frames (a hidden tab, a stall) count as this

struct Page {
    explicit Page(Engine& engine) : engine(engine) {}
    Engine& engine;
    std::unique_ptr<SdlAudio> audio;  // browsers let sound start only after a gesture
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlInput> input;
    std::unique_ptr<ScriptRunner> reporter;  // for the page's state query
    std::ostringstream unused;
    std::string stateText;
    double last = 0;
    bool drawn = false;
};

bool IsGesture(const SDL_Event& event) {
    return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN ||
           event.type == SDL_KEYDOWN;
}

void Frame(void* arg) {
    Page& page = *static_cast<Page*>(arg);
    bool exposed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        exposed = exposed || event.type == SDL_WINDOWEVENT;
        if (!page.audio && IsGesture(event)) {
            page.audio = std::make_unique<SdlAudio>(page.engine.log);
            page.engine.audio = page.audio.get();
        }
        page.input->Handle(event);
    }
    double now = emscripten_get_now() / 1000;
    double dt = std::min(now - page.last, kMaxFrameTime);
    page.last = now;
    SDL_Point size = page.window->PixelSize();
    page.engine.SetScreenSize(size.x, size.y);
    if (page.audio) page.audio->ReportOpening();
    page.engine.RunFrame(page.input->TakeFrame(), dt, static_cast<int64_t>(emscripten_date_now()));
    if (page.renderer->Collect(page.engine) || exposed || !page.drawn) {
        page.window->Present(page.renderer->Draw(page.window->BeginFrame()));
        if (!page.drawn) puzzleduo_first_frame();
        page.drawn = true;
    }
}

}  // namespace

// The state dump the headless driver prints, as JSON text, for the page's own tests; the page
// passes the handle Run left in Module.puzzleduoPage. The text lasts until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* puzzleduo_state(void* handle) {
    Page& page = *static_cast<Page*>(handle);
    page.stateText = page.reporter->Dump().dump();
    return page.stateText.c_str();
}

// The app-quit steps and a flush; the game goes on if the page comes back.
extern "C" EMSCRIPTEN_KEEPALIVE void puzzleduo_leave(void* handle) {
    static_cast<Page*>(handle)->engine.Quit();
}

int WebBackend::Run(Engine& engine, const BackendOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine.log.Write(std::string("The canvas couldn't open: ") + SDL_GetError());
        return 1;
    }
    (void)options;
    auto* page = new Page(engine);
    std::string error;
    page->window =
        SdlWindow::Open(puzzleduo_page_width(), puzzleduo_page_height(), true, engine.log, error);
    if (!page->window) {
        engine.log.Write("The canvas couldn't open: " + error);
        return 1;
    }
    page->renderer = std::make_unique<SdlRenderer>(page->window->renderer(), engine.log);
    page->input = std::make_unique<SdlInput>(*page->window);
    page->reporter = std::make_unique<ScriptRunner>(engine, page->unused, page->unused, nullptr);
    engine.prefs.SetFlushHook(puzzleduo_sync_store);
    page->last = emscripten_get_now() / 1000;
    puzzleduo_keep_page(page);
    puzzleduo_save_on_leaving(page);
    emscripten_set_main_loop_arg(Frame, page, 0, true);
    return 0;  // not reached: the browser runs the frames
}
