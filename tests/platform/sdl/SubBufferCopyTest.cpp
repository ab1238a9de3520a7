// A copy the window system refuses is reported, and the process goes on.
#include "platform/sdl/SubBufferCopy.h"

#include <gtest/gtest.h>

#include "platform/sdl/SdlHandles.h"

namespace {

// SDL counts subsystem starts, so the destructor gives back only a start that succeeded. The test
// declares this first, so it is destroyed last, after the window and the renderer.
struct Video {
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ~Video() {
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

TEST(SubBufferCopyTest, ACopyPastTheBackBufferIsRefusedAndTheNextGoesThrough) {
    Video video;
    if (!video.ok) GTEST_SKIP() << "no display: " << SDL_GetError();
    WindowPtr window(SDL_CreateWindow("copy", 0, 0, 64, 48, SDL_WINDOW_HIDDEN));
    RendererPtr renderer(window ? SDL_CreateRenderer(window.get(), -1, 0) : nullptr);
    std::unique_ptr<SubBufferCopy> copy =
        renderer ? SubBufferCopy::For(window.get(), renderer.get()) : nullptr;
    if (!copy) GTEST_SKIP() << "this window shows whole frames only";
    SDL_RenderClear(renderer.get());
    SDL_RenderPresent(renderer.get());
    SDL_RenderClear(renderer.get());
    // SDL may batch draw commands; the flush hands the queued clear to the driver before the copy.
    SDL_RenderFlush(renderer.get());
    // From row -8 a height of 64 ends at row 56, so the rectangle leaves the 48-row window at both
    // edges.
    EXPECT_FALSE(copy->Copy({SDL_Rect{0, -8, 64, 64}}, 48));
    EXPECT_TRUE(copy->Copy({SDL_Rect{0, 0, 64, 48}, SDL_Rect{8, 8, 4, 4}}, 48));
}

}  // namespace
