// The one sound source every short sound of the app plays through; obeys the sound setting.
#pragma once

#include "platform/Picture.h"
#include "shell/PersistentSingleton.h"

class SoundSource;

class SoundManager : public PersistentSingleton<SoundManager> {
  public:
    void OnCreate() override;
    void PlaySound(const SoundClip& sound);
    void RefreshSound();

  private:
    SoundSource* audioSource = nullptr;
};
