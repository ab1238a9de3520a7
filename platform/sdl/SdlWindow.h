// The window and its renderer: sizes in pixels, coordinate conversion, fullscreen, PNG capture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SubBufferCopy.h"

class Log;

class SdlWindow {
  public:
    // Room kept above the window for the title bar the desktop adds.
    static constexpr int kTitleBar = 40;

    // Sets Mesa's software GL up for frames like ours, where a player has not set it up
    // otherwise; the process's first window must not have opened yet. Call it before any thread
    // starts: it changes the environment.
    static void TuneSoftwareGl();
    // Opens a window of this size in window units, made smaller in the same shape where the
    // display's usable area is smaller; null with `error` set on failure.
    static std::unique_ptr<SdlWindow> Open(int width, int height, bool resizable, Log& log,
                                           std::string& error);
    // Where a window of this size goes in the usable area: whole, with its title bar.
    static SDL_Rect Fit(int width, int height, SDL_Rect usable, int titleBar);

    SDL_Renderer* renderer() const { return renderer_.get(); }
    // Whether presenting waits for the display, so the loop need not pace itself.
    bool vsync() const { return vsync_ && !copy_; }
    // Readies the back buffer for drawing the next frame. True when it holds the frame last
    // presented, so the frame may draw only what changed.
    bool BeginFrame();
    // The drawable size in pixels; larger than the window on high-DPI screens.
    SDL_Point PixelSize() const;
    // Window coordinates (origin top left) to screen pixels (origin bottom left, y up).
    Vec2 WindowToScreen(float x, float y) const;
    // Touch coordinates (0..1 across the window, origin top left) to screen pixels.
    Vec2 TouchToScreen(float x, float y) const;
    void ToggleFullscreen();
    // Shows what was drawn since the last present, where the frame shown last differs from it
    // only in `changed` (window pixels): only those are copied where the window can.
    void Present(const std::vector<SDL_Rect>& changed);
    // Saves what has been drawn since the last present: as BMP when the name ends in ".bmp"
    // (quick for a test to read), else as PNG.
    bool SavePicture(const std::string& path, std::string& error) const;

  private:
    SdlWindow(WindowPtr window, RendererPtr renderer, bool vsync);

    WindowPtr window_;
    RendererPtr renderer_;
    bool vsync_;
    std::unique_ptr<SubBufferCopy> copy_;
    SDL_Point swappedSize_;  // the window's at the last swap, which sized the back buffer
    bool keepsLastFrame_ = false;
};
