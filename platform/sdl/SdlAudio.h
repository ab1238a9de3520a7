// Sound through SDL's own audio device: short tones synthesized at start, mixed by our mixer.
// An open device keeps a thread of SDL's waking for every buffer it plays, silence too, about
// ninety times a second: the desktop loop closes it once the sounds have stopped for a while,
// and the next sound opens it again.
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
    // Main thread, once a frame, `now` in seconds on any steady clock: closes the device when no
    // sound has played for kQuietSeconds.
    void CloseWhenQuiet(double now);
    // How long until CloseWhenQuiet would close the device; infinity when it is not open.
    double SecondsUntilQuiet(double now) const;
    bool deviceOpen() const { return state_.load(std::memory_order_acquire) == State::Open; }

    static constexpr double kQuietSeconds = 3;
    // Sounds asked for before the device is open are skipped; unknown clip names play the
    // default blip.
    void Play(const SoundClip& clip, float volume) override;

  private:
    enum class State { Opening, Open, Quiet, Failed, Reported };

    void Open();  // the worker
    // The worker's opening, and Play's after a quiet close; false with failure_ set.
    bool OpenDevice();
    static void Fill(void* audio, Uint8* stream, int bytes);  // the device's thread

    Log& log_;
    std::atomic<State> state_{State::Opening};
    std::string failure_;  // written by the worker before it publishes Failed
    std::map<std::string, std::vector<int16_t>> clips_;  // in the device's rate and channels
    SDL_AudioDeviceID device_ = 0;
    bool played_ = false;    // a sound started since the last CloseWhenQuiet
    double quietFrom_ = -1;  // when the last sound ends; below 0 until the first check
    ToneMixer mixer_;        // the device's thread mixes; Play starts sounds with the device locked
    SDL_Thread* opener_ = nullptr;  // an SDL thread, so SDL frees what it keeps for the thread
};
