// Integer mixing: a volume of 256 plays a sound as it was made.
#include "platform/sdl/ToneMixer.h"

#include <algorithm>
#include <cmath>

void ToneMixer::Play(const std::vector<int16_t>& samples, float volume) {
    // A voice without samples is free. When all sixteen are busy, the one with the lowest start
    // number gives way and its sound stops where it was.
    auto free = std::find_if(voices_.begin(), voices_.end(),
                             [](const Voice& v) { return v.samples == nullptr; });
    Voice& voice = free != voices_.end() ? *free
                                         : *std::min_element(voices_.begin(), voices_.end(),
                                                             [](const Voice& a, const Voice& b) {
                                                                 return a.started < b.started;
                                                             });
    // A volume of 0.5 is kept as 128, so a sample of 1000 adds 1000 * 128 / 256 = 500. The counter
    // rises before it is stored, so a later sound has a higher number.
    voice = {&samples, 0, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * 256)),
             ++started_};
}

void ToneMixer::Mix(int16_t* out, size_t count) {
    // Summed wide and clamped once, so the order of the voices never changes the result.
    constexpr size_t kBlock = 256;
    // A count of 600 is mixed as 256, 256 and 88 samples; each voice's position carries over
    // between blocks.
    for (size_t start = 0; start < count; start += kBlock) {
        const size_t n = std::min(kBlock, count - start);
        std::array<int32_t, kBlock> sum{};
        for (size_t i = 0; i < n; ++i)
            sum[i] = out[start + i];
        for (Voice& voice : voices_) {
            if (!voice.samples) continue;
            const std::vector<int16_t>& samples = *voice.samples;
            // A sound with 100 samples left adds only those to a block of 256. The subtraction
            // cannot wrap, because a voice that reaches its end is freed below.
            const size_t m = std::min(n, samples.size() - voice.at);
            for (size_t i = 0; i < m; ++i)
                sum[i] += samples[voice.at + i] * voice.volume / 256;
            voice.at += m;
            if (voice.at >= samples.size()) voice = {};
        }
        for (size_t i = 0; i < n; ++i)
            out[start + i] = static_cast<int16_t>(std::clamp(sum[i], -32768, 32767));
    }
}

int ToneMixer::Playing() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& v) { return v.samples != nullptr; }));
}
