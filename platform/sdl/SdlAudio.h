// Sound through SDL's own audio device: short tones synthesized at start, mixed by our mixer.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include "platform/Audio.h"

#include "platform/sdl/ToneMixer.h"

class Log;

class SdlAudio : public Audio {
  public:
    // Starts opening the sound device on a worker thread: looking for a device can take a tenth
    // of a second where there is none, and the window opens meanwhile. SDL must be initialised.
    explicit SdlAudio(Log& log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Main thread, once a frame: when the opening is over and failed, says so in one log line.
    void ReportOpening();
    // Sounds asked for before the device is open are skipped; unknown clip names play the
    // default blip.
    void Play(const SoundClip& clip, float volume) override;

  private:
    enum class State { Opening, Open, Failed, Reported };

    void Open();                                              // the worker
    static void Fill(void* audio, Uint8* stream, int bytes);  // the device's thread
    bool IsOpen() const { return state_.load(std::memory_order_acquire) == State::Open; }

    Log& log_;
    std::atomic<State> state_{State::Opening};
    std::string failure_;  // written by the worker before it publishes Failed
    std::map<std::string, std::vector<int16_t>> clips_;  // in the device's rate and channels
    SDL_AudioDeviceID device_ = 0;
    ToneMixer mixer_;  // the device's thread mixes; Play starts sounds with the device locked
    SDL_Thread* opener_ = nullptr;  // an SDL thread, so SDL frees what it keeps for the thread
};
