// The window and its renderer.
// A hardware renderer with vsync when there is one, software otherwise.
#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/Log.h"
#include "platform/sdl/SdlImageLibrary.h"

namespace {

// Threads the software GL rasterizes on, where the machine has more cores than that.
constexpr unsigned kRasterThreads = 2;

}  // namespace

void SdlWindow::TuneSoftwareGl() {
    // The software GL compiles every vertex program it meets to machine code: on a first start
    // with an empty shader cache that adds about 75 ms for the programs the first frame needs.
    // Interpreted, a vertex costs about a microsecond, ten times as much: next to nothing for
    // most frames, and a third of the CPU of a six-line clear, whose bursts draw up to 600
    // particles a frame.
    setenv("DRAW_USE_LLVM", "0", 0);
    // It rasterizes on a thread per core, and handing every frame out to that many costs more
    // than it saves: a 2048 move in a 540x960 window took about 1.5 times the CPU on 15 threads
    // as on 2, and 2 still draw a 1080x1920 frame in 12 ms.
    if (std::thread::hardware_concurrency() > kRasterThreads)
        setenv("LP_NUM_THREADS", std::to_string(kRasterThreads).c_str(), 0);
}

SDL_Rect SdlWindow::Fit(int width, int height, SDL_Rect usable, int titleBar) {
    // Shrunk, keeping its shape, until it and its title bar fit; then centred.
    double room = std::min(1.0, std::min(static_cast<double>(usable.w) / width,
                                         static_cast<double>(usable.h - titleBar) / height));
    int w = std::max(1, static_cast<int>(width * room)),
        h = std::max(1, static_cast<int>(height * room));
    int x = usable.x + (usable.w - w) / 2;
    int y = usable.y + titleBar + std::max(0, (usable.h - titleBar - h) / 2);
    return {x, y, w, h};
}

std::unique_ptr<SdlWindow> SdlWindow::Open(int width, int height, bool resizable, Log& log,
                                           std::string& error) {
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Rect usable{0, 0, width, height + kTitleBar};
    bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
    SDL_Rect place = Fit(width, height, usable, kTitleBar);
    WindowPtr window(SDL_CreateWindow("Puzzle Duo", place.x, place.y, place.w, place.h, flags));
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    log.Write("Window " + std::to_string(place.w) + "x" + std::to_string(place.h) + " at (" +
              std::to_string(place.x) + ", " + std::to_string(place.y) + ")" +
              (known ? " in a usable area of " + std::to_string(usable.w) + "x" +
                           std::to_string(usable.h) + " at (" + std::to_string(usable.x) + ", " +
                           std::to_string(usable.y) + ")"
                     : ""));
    RendererPtr renderer(
        SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    bool vsync = SDL_GetRendererInfo(renderer.get(), &info) == 0 &&
                 (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(window), std::move(renderer), vsync));
}

SdlWindow::SdlWindow(WindowPtr window, RendererPtr renderer, bool vsync)
    : window_(std::move(window)),
      renderer_(std::move(renderer)),
      vsync_(vsync),
      copy_(SubBufferCopy::For(window_.get(), renderer_.get())),
      swappedSize_(PixelSize()) {}  // the back buffer takes the window's size at its first drawing

bool SdlWindow::BeginFrame() {
    // The back buffer takes the window's new size at the first drawing after a swap. The swap
    // shows the last frame again, which the back buffer holds.
    SDL_Point size = PixelSize();
    if (copy_ && (size.x != swappedSize_.x || size.y != swappedSize_.y)) {
        SDL_RenderPresent(renderer_.get());
        swappedSize_ = size;
        keepsLastFrame_ = false;
    }
    return keepsLastFrame_;
}

void SdlWindow::Present(const std::vector<SDL_Rect>& changed) {
    // Resized since BeginFrame: the back buffer has another size than the frame drawn.
    SDL_Point size = PixelSize();
    bool copied = false;
    if (copy_ && size.x == swappedSize_.x && size.y == swappedSize_.y) {
        SDL_RenderFlush(renderer_.get());
        copied = copy_->Copy(changed, size.y);
    }
    if (!copied) {
        SDL_RenderPresent(renderer_.get());
        swappedSize_ = size;
    }
    keepsLastFrame_ = copied;
}

SDL_Point SdlWindow::PixelSize() const {
    SDL_Point size{1, 1};
    SDL_GetRendererOutputSize(renderer_.get(), &size.x, &size.y);
    return size;
}

Vec2 SdlWindow::WindowToScreen(float x, float y) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return TouchToScreen(x / w, y / h);
}

Vec2 SdlWindow::TouchToScreen(float x, float y) const {
    // Whole pixels, so a recorded session replays the very same positions.
    SDL_Point size = PixelSize();
    return {std::round(x * size.x), std::round((1 - y) * size.y)};
}

void SdlWindow::ToggleFullscreen() {
    bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::SavePicture(const std::string& path, std::string& error) const {
    bool bmp = path.size() > 4 && path.compare(path.size() - 4, 4, ".bmp") == 0;
    SDL_Point size = PixelSize();
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32));
    if (!shot ||
        SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                             shot->pitch) != 0 ||
        !(bmp ? SDL_SaveBMP(shot.get(), path.c_str()) == 0
              : SdlImageLibrary().SavePng(shot.get(), path))) {
        error = SDL_GetError();
        return false;
    }
    return true;
}
