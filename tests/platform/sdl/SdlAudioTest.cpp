// The sound device runs only while there is sound: it opens paused, a sound starts it, and it is
// paused again once the sound has left its buffers. SDL's dummy driver stands in for a card.
#include "platform/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <limits>
#include <thread>

#include "platform/Log.h"

namespace {

constexpr double kPaused = std::numeric_limits<double>::infinity();

// Runs `step` until it returns true, for at most five seconds of real time.
bool Within(const std::function<bool()>& step) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        if (step()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(SdlAudioTest, TheDeviceRunsOnlyWhileThereIsSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    Log log;
    log.SetEcho(false);
    {
        SdlAudio audio(log);
        double due = kPaused;
        // Sounds are skipped until the device is open.
        ASSERT_TRUE(Within([&] {
            audio.Play({"click"}, 1);
            return (due = audio.PauseWhenSilent()) != kPaused;
        }));
        EXPECT_GT(due, 0.02) << "the click is 25 ms long";
        EXPECT_LT(due, 0.5);
        ASSERT_TRUE(Within([&] { return audio.PauseWhenSilent() == kPaused; }));
        EXPECT_EQ(audio.PauseWhenSilent(), kPaused) << "stays paused";
        audio.Play({"gameover"}, 1);
        EXPECT_GT(audio.PauseWhenSilent(), 0.25) << "a longer sound starts it again";
        ASSERT_TRUE(Within([&] { return audio.PauseWhenSilent() == kPaused; }))
            << "and it plays out";
    }
    SDL_Quit();
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
