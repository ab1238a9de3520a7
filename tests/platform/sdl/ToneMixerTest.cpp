// Tests of the tone mixer: sounds add up and saturate, play at their volume, end and free their
// voice, and a seventeenth sound takes the place of the oldest.
#include "platform/sdl/ToneMixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int16_t> Mix(ToneMixer& mixer, size_t count) {
    std::vector<int16_t> out(count, 0);
    mixer.Mix(out.data(), out.size());
    return out;
}

TEST(ToneMixerTest, SoundsAddUpAtTheirVolumeAndSaturate) {
    const std::vector<int16_t> loud(4, 30000), quiet(2, 1000), low(3, -30000);
    ToneMixer mixer;
    mixer.Play(loud, 1);
    mixer.Play(quiet, 0.5f);
    EXPECT_EQ(Mix(mixer, 3), (std::vector<int16_t>{30500, 30500, 30000}));
    mixer.Play(loud, 1);
    mixer.Play(low, 1);
    mixer.Play(low, 1);
    // The last sample of the first loud sound meets the second and the two lows: they cancel.
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{0, -30000}));
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{-30000, 30000}));
    // Past the end of the range, the sum is clamped.
    mixer.Play(loud, 1);
    mixer.Play(loud, 1);
    EXPECT_EQ(Mix(mixer, 1)[0], 32767);
}

TEST(ToneMixerTest, EndedSoundsFreeTheirVoiceAndTheOldestMakesRoom) {
    const std::vector<int16_t> one(1, 100), long_(100, 1);
    ToneMixer mixer;
    mixer.Play(one, 1);
    EXPECT_EQ(mixer.Playing(), 1);
    Mix(mixer, 10);
    EXPECT_EQ(mixer.Playing(), 0);

    const std::vector<int16_t> first(100, 1000);
    mixer.Play(first, 1);
    for (int i = 1; i < ToneMixer::kVoices; ++i)
        mixer.Play(long_, 1);
    EXPECT_EQ(mixer.Playing(), ToneMixer::kVoices);
    mixer.Play(long_, 1);  // the first sound is cut for it
    EXPECT_EQ(mixer.Playing(), ToneMixer::kVoices);
    EXPECT_EQ(Mix(mixer, 1)[0], ToneMixer::kVoices);
}

}  // namespace
