// The sound device closes once the sounds have stopped for a while and opens at the next sound.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/Log.h"
#include "platform/sdl/SdlAudio.h"

namespace {

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
        log.SetEcho(false);
    }
    void TearDown() override { SDL_Quit(); }

    // The device opens on a thread of its own.
    static bool OpensSoon(const SdlAudio& audio) {
        for (int i = 0; i < 200 && !audio.deviceOpen(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return audio.deviceOpen();
    }

    Log log;
};

TEST_F(SdlAudioTest, ClosesWhenQuietAndOpensAgainForTheNextSound) {
    SdlAudio audio(log);
    ASSERT_TRUE(OpensSoon(audio));
    const double quiet = SdlAudio::kQuietSeconds;

    // Quiet from the first look; the longest tone's length is allowed for.
    audio.CloseWhenQuiet(100);
    EXPECT_TRUE(audio.deviceOpen());
    double until = audio.SecondsUntilQuiet(100);
    EXPECT_GT(until, quiet);
    EXPECT_LT(until, quiet + 0.5);
    audio.CloseWhenQuiet(100 + until - 0.01);
    EXPECT_TRUE(audio.deviceOpen());
    audio.CloseWhenQuiet(100 + until);
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_TRUE(std::isinf(audio.SecondsUntilQuiet(200))) << "nothing is due while closed";

    // A sound opens it at once and starts the quiet time again.
    audio.Play(SoundClip{"click"}, 1);
    EXPECT_TRUE(audio.deviceOpen());
    audio.CloseWhenQuiet(300);
    audio.CloseWhenQuiet(300 + quiet);
    EXPECT_TRUE(audio.deviceOpen()) << "the click's own length counts as sound";
    audio.Play(SoundClip{"drop"}, 1);
    audio.CloseWhenQuiet(300 + quiet + 1);
    audio.CloseWhenQuiet(300 + quiet + 1 + quiet + 0.5);
    EXPECT_FALSE(audio.deviceOpen());

    audio.Play(SoundClip{"clear"}, 1);
    EXPECT_TRUE(audio.deviceOpen()) << "and again";
}

}  // namespace
