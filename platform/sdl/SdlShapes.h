// The sprites drawn by name, made in code: rounded cells (shaded, or plain "slot"s), panels,
// circles, and the icons of the
// interface ("icon-pause", "icon-play", "icon-home", "icon-restart", "icon-close",
// "icon-sound-on", "icon-sound-off", "icon-light", "icon-dark").
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sdl/SdlHandles.h"

class SdlShapes {
  public:
    // One resolution of a shape, drawn the first time it is asked for.
    struct Level {
        TexturePtr texture;  // white, so a colour modulation paints it; null if it couldn't be made
        int side;            // texture width and height in pixels
        int radius;          // corner radius in texture pixels; the 9-slice border
        bool drawn = false;
    };
    // The same shape at several resolutions, smallest first, since a texture scaled far up
    // blurs its edges and one scaled far down makes them jagged.
    // Whether a point of an icon is inked; x and y run from -1 to 1, y down.
    using Ink = bool (*)(float x, float y);
    struct Shape {
        float cornerFraction;  // corner radius over side
        float shade;           // width of the darker band inside the edge over side; 0 for none
        std::vector<Level> levels;
        Ink ink = nullptr;  // set for icons, which are drawn whole, never sliced
    };

    explicit SdlShapes(SDL_Renderer* renderer);
    // The shape of this name; null for plain rectangles ("", "square" and unknown names).
    Shape* Find(const std::string& name);
    // The smallest level whose corner is at least `radius` pixels (else the largest).
    const Level& ForRadius(Shape& shape, float radius);

  private:
    SDL_Renderer* renderer_;
    std::map<std::string, Shape> shapes_;
};
