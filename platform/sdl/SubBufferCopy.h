// Shows rectangles of a window's back buffer and leaves the back buffer as it was, so the next
// frame need only draw what changed. Worth it where the GL rasterizes in software, which pays for
// every pixel drawn and shown.
#pragma once

#include <memory>
#include <vector>

#include <SDL.h>

class SubBufferCopy {
  public:
    // Null where the window system or the renderer cannot, or the GL is a graphics card's.
    static std::unique_ptr<SubBufferCopy> For(SDL_Window* window, SDL_Renderer* renderer);
    virtual ~SubBufferCopy() = default;
    // Shows `rects`, in pixels from the top left of a back buffer `height` pixels high, once the
    // renderer's drawing is flushed. False when the window system refused (the back buffer is not
    // the size the window had at the last swap): what the window shows is then unknown.
    virtual bool Copy(const std::vector<SDL_Rect>& rects, int height) = 0;
};
