// The shared random generator: uniform integers and floats, seeded once.
// The mapping from the generator's bits to a number is ours, not the standard library's
// distributions, whose draws differ between libraries: a seed deals the same on every build.
#pragma once

#include <cstdint>
#include <random>

// Uniform in [0, bound) for 0 < bound <= the generator's range. Draws past the last whole
// multiple of bound are drawn again, so that every value is equally likely.
template <class Generator>
uint64_t DrawBelow(Generator& generator, uint64_t bound) {
    constexpr uint64_t top = uint64_t(Generator::max() - Generator::min());
    const uint64_t excess = (top % bound + 1) % bound;  // (top + 1) % bound without overflow
    uint64_t x;
    do {
        x = uint64_t(generator() - Generator::min());
    } while (x > top - excess);
    return x % bound;
}

class Random {
  public:
    explicit Random(uint64_t seed) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }
    // Uniform in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        const auto span = uint64_t(int64_t(maxExclusive) - min);
        return int(int64_t(min) + int64_t(DrawBelow(gen_, span)));
    }
    // Uniform in [min, max]: the top 24 bits of a draw, as many as a float holds.
    float Range(float min, float max) {
        if (max <= min) return min;
        const float unit = float(gen_() >> 40) * 0x1p-24f;
        return min + (max - min) * unit;
    }

  private:
    std::mt19937_64 gen_;
};
