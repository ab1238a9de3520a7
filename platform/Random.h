// The shared random generator: uniform integers and floats, seeded once.
#pragma once

#include <cstdint>
#include <random>

class Random {
  public:
    explicit Random(uint64_t seed) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }
    // Uniform in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(gen_);
    }
    // Uniform in [min, max].
    float Range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, max)(gen_);
    }

  private:
    std::mt19937_64 gen_;
};
