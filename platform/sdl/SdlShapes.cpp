// The named shapes, drawn into pictures when first used: most levels never are, and drawing them
// all would hold up the first frame.
// Each shape is a rounded square from a signed distance, anti-aliased over one pixel.
#include "platform/sdl/SdlShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/Picture.h"
#include "platform/sdl/SdlPictures.h"

namespace {

constexpr int kSides[] = {32, 64, 128, 256, 512};

struct Recipe {
    const char* name;
    float radius;  // corner radius over side
    float shade;   // width of the darker band inside the edge over side; 0 for none
};

// "slot" is a cell without the shaded rim: an empty place whose edge stays sharp.
constexpr Recipe kRecipes[] = {
    {"cell", 0.1875f, 0.125f}, {"slot", 0.1875f, 0}, {"panel", 0.125f, 0}, {"circle", 0.5f, 0}};

// Icons from a few plain figures, in a square from -1 to 1 with y pointing down.
bool Box(float x, float y, float x0, float y0, float x1, float y1) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}
bool Disc(float x, float y, float cx, float cy, float r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}
bool Ring(float x, float y, float cx, float cy, float r, float width) {
    return Disc(x, y, cx, cy, r + width / 2) && !Disc(x, y, cx, cy, r - width / 2);
}
// Inside the triangle a, b, c (either winding).
bool Triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    auto side = [&](float px, float py, float qx, float qy) {
        return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    float d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}
// A bar of this width from a to b.
bool Bar(float x, float y, float ax, float ay, float bx, float by, float width) {
    // Far outside its box, with a margin for rounding, a point is outside the bar.
    float reach = width / 2 + 1e-3f;
    if (x < std::min(ax, bx) - reach || x > std::max(ax, bx) + reach ||
        y < std::min(ay, by) - reach || y > std::max(ay, by) + reach)
        return false;
    float dx = bx - ax, dy = by - ay;
    float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
    return Disc(x, y, ax + t * dx, ay + t * dy, width / 2);
}
bool Speaker(float x, float y) {
    return Box(x, y, -0.8f, -0.25f, -0.45f, 0.25f) ||
           Triangle(x, y, -0.5f, -0.25f, -0.05f, -0.7f, -0.05f, 0.7f) ||
           Triangle(x, y, -0.5f, -0.25f, -0.05f, 0.7f, -0.5f, 0.25f);
}

constexpr std::pair<const char*, SdlShapes::Ink> kIcons[] = {
    {"icon-pause",
     [](float x, float y) {
         return Box(x, y, -0.55f, -0.65f, -0.15f, 0.65f) || Box(x, y, 0.15f, -0.65f, 0.55f, 0.65f);
     }},
    {"icon-play",
     [](float x, float y) { return Triangle(x, y, -0.45f, -0.7f, 0.7f, 0, -0.45f, 0.7f); }},
    {"icon-close",
     [](float x, float y) {
         return Bar(x, y, -0.55f, -0.55f, 0.55f, 0.55f, 0.3f) ||
                Bar(x, y, -0.55f, 0.55f, 0.55f, -0.55f, 0.3f);
     }},
    {"icon-home",
     [](float x, float y) {
         bool roof = Triangle(x, y, -0.85f, -0.05f, 0, -0.8f, 0.85f, -0.05f);
         bool body = Box(x, y, -0.55f, -0.1f, 0.55f, 0.7f);
         bool door = Box(x, y, -0.17f, 0.25f, 0.17f, 0.7f);
         return roof || (body && !door);
     }},
    {"icon-restart",
     [](float x, float y) {
         // A ring open at the top right, with an arrow head at its end.
         bool ring = Ring(x, y, 0, 0.05f, 0.55f, 0.24f) && !(x > 0 && y < 0.05f && y < -x * 0.2f);
         return ring || Triangle(x, y, 0.15f, -0.85f, 0.15f, -0.15f, 0.75f, -0.5f);
     }},
    {"icon-sound-on",
     [](float x, float y) {
         bool waves = x > 0.1f &&
                      (Ring(x, y, -0.05f, 0, 0.4f, 0.16f) || Ring(x, y, -0.05f, 0, 0.75f, 0.16f));
         return Speaker(x, y) || (waves && std::abs(y) < 0.75f * (x + 0.05f) + 0.05f);
     }},
    {"icon-sound-off",
     [](float x, float y) {
         return Speaker(x, y) || Bar(x, y, 0.2f, -0.35f, 0.8f, 0.35f, 0.18f) ||
                Bar(x, y, 0.2f, 0.35f, 0.8f, -0.35f, 0.18f);
     }},
    {"icon-light",
     [](float x, float y) {
         if (Disc(x, y, 0, 0, 0.38f)) return true;
         // The rays lie between 0.47 and 0.88 from the middle; the margins take in rounding.
         float distance2 = x * x + y * y;
         if (distance2 < 0.45f * 0.45f || distance2 > 0.9f * 0.9f) return false;
         static const std::array<std::array<float, 4>, 8> kRays = [] {
             std::array<std::array<float, 4>, 8> rays{};
             for (int i = 0; i < 8; ++i) {
                 float a = static_cast<float>(i) * 0.785398f;
                 rays[i] = {0.55f * std::cos(a), 0.55f * std::sin(a), 0.8f * std::cos(a),
                            0.8f * std::sin(a)};
             }
             return rays;
         }();
         return std::any_of(kRays.begin(), kRays.end(), [&](const std::array<float, 4>& r) {
             return Bar(x, y, r[0], r[1], r[2], r[3], 0.16f);
         });
     }},
    {"icon-dark",
     [](float x, float y) { return Disc(x, y, 0, 0, 0.7f) && !Disc(x, y, 0.38f, -0.3f, 0.55f); }},
};

// Four by four samples a pixel, so edges are smooth at every size.
Picture DrawIcon(int side, SdlShapes::Ink ink) {
    Picture p{side, side, std::vector<uint8_t>(static_cast<size_t>(side) * side * 4, 255)};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += ink((x + (sx + 0.5f) / 4) * 2 / side - 1,
                                (y + (sy + 0.5f) / 4) * 2 / side - 1);
            p.rgba[(static_cast<size_t>(y) * side + x) * 4 + 3] =
                static_cast<uint8_t>(std::lround(hits * 255 / 16.f));
        }
    return p;
}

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
    for (auto [name, ink] : kIcons) {
        Shape& shape = shapes_[name];
        shape.cornerFraction = 0.5f;
        shape.shade = 0;
        shape.ink = ink;
        for (int side : kSides)
            shape.levels.push_back({nullptr, side, side / 2});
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
        level->texture = SdlPictures::Upload(
            renderer_, shape.ink ? DrawIcon(level->side, shape.ink)
                                 : Draw(level->side, level->radius, shape.shade));
        level->drawn = true;
    }
    return *level;
}
