// The window and its renderer: sizes in pixels, coordinate conversion, fullscreen, PNG capture.
#pragma once

#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/sdl/SdlHandles.h"

class SdlWindow {
  public:
    // Opens a portrait window of this size in window units; null with `error` set on failure.
    static std::unique_ptr<SdlWindow> Open(int width, int height, bool resizable,
                                           std::string& error);

    SDL_Renderer* renderer() const { return renderer_.get(); }
    // Whether presenting waits for the display, so the loop need not pace itself.
    bool vsync() const { return vsync_; }
    // The drawable size in pixels; larger than the window on high-DPI screens.
    SDL_Point PixelSize() const;
    // Window coordinates (origin top left) to screen pixels (origin bottom left, y up).
    Vec2 WindowToScreen(float x, float y) const;
    // Touch coordinates (0..1 across the window, origin top left) to screen pixels.
    Vec2 TouchToScreen(float x, float y) const;
    void ToggleFullscreen();
    void Present() { SDL_RenderPresent(renderer_.get()); }
    // Saves what has been drawn since the last present.
    bool SavePng(const std::string& path, std::string& error) const;

  private:
    SdlWindow(WindowPtr window, RendererPtr renderer, bool vsync);

    WindowPtr window_;
    RendererPtr renderer_;
    bool vsync_;
};
