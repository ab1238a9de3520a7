// The sprites drawn by name, made in code at start: rounded cells, panels and circles.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sdl/SdlHandles.h"

class SdlShapes {
  public:
    // One resolution of a shape.
    struct Level {
        TexturePtr texture;  // white, so a colour modulation paints it
        int side;            // texture width and height in pixels
        int radius;          // corner radius in texture pixels; the 9-slice border
    };
    // The same shape at several resolutions, smallest first, since a texture scaled far up
    // blurs its edges and one scaled far down makes them jagged.
    struct Shape {
        std::vector<Level> levels;
        float cornerFraction;  // corner radius over side
        // The smallest level whose corner is at least `radius` pixels (else the largest).
        const Level& ForRadius(float radius) const;
    };

    explicit SdlShapes(SDL_Renderer* renderer);
    // The shape of this name; null for plain rectangles ("", "square" and unknown names).
    const Shape* Find(const std::string& name) const;

  private:
    std::map<std::string, Shape> shapes_;
};
