// Small value types shared by the engine and the games: vectors and colours in world units.
#pragma once

#include <cstdint>

// Small value types and helpers for positions, sizes and colours. The arithmetic takes operands by
// value and returns a new value, so it never changes its inputs. Equality compares each member
// exactly, without a tolerance, so results of different calculations may differ by rounding.
struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    Vec2 xy() const { return {x, y}; }
};

inline Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
// t is not clamped: from 2 to 6, 0.25 gives 3 and 1.5 gives 8.
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// Red, green, blue, alpha as 0..1 floats.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color a, Color b) = default;
    // Red is the top byte, alpha the lowest: 0xFF800040 gives 1, 0.502, 0, 0.251.
    static Color FromRgba(uint32_t rgba) {
        return {((rgba >> 24) & 0xff) / 255.f, ((rgba >> 16) & 0xff) / 255.f,
                ((rgba >> 8) & 0xff) / 255.f, (rgba & 0xff) / 255.f};
    }
};
