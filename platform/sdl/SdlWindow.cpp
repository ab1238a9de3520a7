// The window and its renderer.
// A hardware renderer with vsync when there is one, software otherwise.
#include "platform/sdl/SdlWindow.h"

#include <cmath>

#include <SDL_image.h>

std::unique_ptr<SdlWindow> SdlWindow::Open(int width, int height, bool resizable,
                                           std::string& error) {
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    WindowPtr window(SDL_CreateWindow("Puzzle Duo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      width, height, flags));
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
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
    : window_(std::move(window)), renderer_(std::move(renderer)), vsync_(vsync) {}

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

bool SdlWindow::SavePng(const std::string& path, std::string& error) const {
    SDL_Point size = PixelSize();
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32));
    if (!shot ||
        SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                             shot->pitch) != 0 ||
        IMG_SavePNG(shot.get(), path.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}
