// The sound output a backend offers: play a clip once at a volume, mixed with what plays.
#pragma once

#include "platform/Picture.h"

class Audio {
  public:
    virtual ~Audio() = default;
    virtual void Play(const SoundClip& clip, float volume) = 0;
};
