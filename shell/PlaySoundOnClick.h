// Gives a button a click sound, played in addition to whatever the button does.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Picture.h"

class Button;

class PlaySoundOnClick : public Behaviour {
  public:
    SoundClip soundClip;
    void OnFirstFrame() override;

  private:
    void PlaySoundClick();
    Button* button = nullptr;
};
