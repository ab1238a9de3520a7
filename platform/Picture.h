// A decoded picture: RGBA pixels, row 0 at the top.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

// What a sprite draws: a shape the backend makes by name ("cell", "panel", ...) or a picture.
struct Sprite {
    std::string name;
    std::shared_ptr<const Picture> picture;
    explicit operator bool() const { return !name.empty() || picture != nullptr; }
    friend bool operator==(const Sprite& a, const Sprite& b) {
        return a.name == b.name && a.picture == b.picture;
    }
};

// A sound the backend makes by name at start.
struct SoundClip {
    std::string name;
};
