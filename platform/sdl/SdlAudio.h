// Sound through SDL_mixer: short tones synthesized at start, mixed on several channels.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/sdl/SdlHandles.h"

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
    struct Clip {
        std::vector<int16_t> samples;  // the chunk plays from this buffer
        ChunkPtr chunk;
    };
    enum class State { Opening, Open, Failed, Reported };

    void Open();  // the worker
    bool IsOpen() const { return state_.load(std::memory_order_acquire) == State::Open; }

    Log& log_;
    std::atomic<State> state_{State::Opening};
    std::string failure_;  // written by the worker before it publishes Failed
    std::map<std::string, Clip> clips_;
    SDL_Thread* opener_ = nullptr;  // an SDL thread, so SDL frees what it keeps for the thread
};
