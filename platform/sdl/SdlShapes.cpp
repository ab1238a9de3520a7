// The named shapes, drawn into pictures when first used: most levels never are, and drawing them
// all would hold up the first frame.
// Each shape is a rounded square from a signed distance, anti-aliased over one pixel.
#include "platform/sdl/SdlShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/Picture.h"
#include "platform/sdl/SdlPictures.h"

namespace {

constexpr int kSides[] = {32, 64, 128, 256, 512};

struct Recipe {
    const char* name;
    float radius;  // corner radius over side
    float shade;   // width of the darker band inside the edge over side; 0 for none
};

constexpr Recipe kRecipes[] = {
    {"cell", 0.1875f, 0.125f}, {"panel", 0.125f, 0}, {"circle", 0.5f, 0}};

// A circle keeps a two-pixel straight middle so that it can be 9-sliced into a pill.
int Radius(float cornerFraction, int side) {
    return std::min(static_cast<int>(std::lround(cornerFraction * side)), side / 2 - 1);
}

Picture Draw(int side, int radius, float shadeFraction) {
    Picture p{side, side, std::vector<uint8_t>(static_cast<size_t>(side) * side * 4)};
    float half = side / 2.f, inner = half - radius, shade = shadeFraction * side;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            float qx = std::abs(x + 0.5f - half) - inner, qy = std::abs(y + 0.5f - half) - inner;
            float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) +
                            std::min(std::max(qx, qy), 0.f) - radius;
            float alpha = std::clamp(0.5f - outside, 0.f, 1.f);
            float light = 1;
            if (shade > 0) {
                // Darker at the rim, full colour in the middle; smooth in between.
                float t = std::clamp(-outside / shade, 0.f, 1.f);
                light = 1 - 0.22f * (1 - t * t * (3 - 2 * t));
            }
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * side + x) * 4];
            px[0] = px[1] = px[2] = static_cast<uint8_t>(std::lround(light * 255));
            px[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    return p;
}

}  // namespace

SdlShapes::SdlShapes(SDL_Renderer* renderer) : renderer_(renderer) {
    for (const Recipe& r : kRecipes) {
        Shape& shape = shapes_[r.name];
        shape.cornerFraction = r.radius;
        shape.shade = r.shade;
        for (int side : kSides)
            shape.levels.push_back({nullptr, side, Radius(r.radius, side)});
    }
}

SdlShapes::Shape* SdlShapes::Find(const std::string& name) {
    auto it = shapes_.find(name);
    return it == shapes_.end() ? nullptr : &it->second;
}

const SdlShapes::Level& SdlShapes::ForRadius(Shape& shape, float radius) {
    auto level = std::find_if(shape.levels.begin(), shape.levels.end() - 1,
                              [&](const Level& l) { return l.radius >= radius; });
    if (!level->drawn) {
        level->texture =
            SdlPictures::Upload(renderer_, Draw(level->side, level->radius, shape.shade));
        level->drawn = true;
    }
    return *level;
}
