// Sixteen voices of short synthesized sounds mixed into one stream of 16-bit samples.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class ToneMixer {
  public:
    static constexpr int kVoices = 16;  // enough that quick sounds overlap instead of cutting

    // Starts `samples` (interleaved as the stream is) at `volume` from 0 to 1, on a free voice,
    // or in place of the sound that started longest ago. The samples must outlive the sound.
    void Play(const std::vector<int16_t>& samples, float volume);
    // Adds what plays to `out`, saturating at the sample range; a sound that has ended frees
    // its voice.
    void Mix(int16_t* out, size_t count);
    int Playing() const;

  private:
    struct Voice {
        const std::vector<int16_t>* samples = nullptr;  // none: the voice is free
        size_t at = 0;
        int volume = 0;  // of 256
        uint64_t started = 0;
    };
    std::array<Voice, kVoices> voices_{};
    uint64_t started_ = 0;
};
