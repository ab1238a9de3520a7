// The still part of a frame, kept in a texture. The software GL pays a blended texture fetch for
// every pixel of every drawn thing; copying what did not change since the previous frame from one
// texture and drawing only what moves over it costs a fraction of that.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlParts.h"

class SdlStillLayer {
  public:
    // Sorts this frame's parts into those copied from the layer (`inLayer[i]` true) and those
    // drawn over it. True when the layer must be brought up to date first, by Update. `view`
    // fingerprints what every part depends on (window and camera); `size` is the window's in
    // pixels.
    bool Plan(uint64_t view, SDL_Point size, const std::vector<SdlPart>& parts,
              std::vector<bool>& inLayer);
    // Draws again what changed in the layer: calls `draw` with the index of each part to draw
    // into it, in drawing order, clipped to where it changed. False when the renderer has no
    // texture to draw into: the layer is then empty and every part is drawn directly.
    bool Update(SDL_Renderer* renderer, SDL_Point size, SDL_Color back,
                const std::function<void(size_t)>& draw);
    // Copies the layer to the window where it holds anything, over the background.
    void Copy(SDL_Renderer* renderer) const;
    // Copies all of `box`, the background around the parts included, over whatever the window
    // holds there: one pass where filling first would make two. False when the layer holds
    // nothing, and the box is left as it was.
    bool CopyBox(SDL_Renderer* renderer, const SDL_Rect& box) const;

  private:
    TexturePtr texture_;
    SDL_Point size_{0, 0};
    uint64_t view_ = 0;
    bool stale_ = false;              // the texture holds something other than layer_
    std::vector<SdlPart> layer_;      // the parts in the layer, in drawing order
    std::vector<size_t> members_;     // and their indices in the frame that planned it
    std::vector<SDL_Rect> boxes_;     // around them, not meeting each other
    std::vector<SDL_Rect> damage_;    // where Update draws
    std::vector<uint64_t> previous_;  // looks of the previous frame's parts, sorted
};
