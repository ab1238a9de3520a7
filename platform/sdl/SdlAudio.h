// Sound through SDL_mixer: short tones synthesized at start, mixed on several channels.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/sdl/SdlHandles.h"

class Log;

class SdlAudio : public Audio {
  public:
    // Opens the sound device; when it cannot, says so in one log line and stays closed.
    explicit SdlAudio(Log& log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open() const { return open_; }
    // Unknown clip names play the default blip.
    void Play(const SoundClip& clip, float volume) override;

  private:
    struct Clip {
        std::vector<int16_t> samples;  // the chunk plays from this buffer
        ChunkPtr chunk;
    };

    bool open_ = false;
    std::map<std::string, Clip> clips_;
};
