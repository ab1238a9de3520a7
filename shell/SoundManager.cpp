// A manager made by Instance has no sound source and then does nothing.
#include "shell/SoundManager.h"

#include "platform/Controls.h"
#include "shell/DataManager.h"

void SoundManager::OnCreate() {
    audioSource = object().Get<SoundSource>();
    RefreshSound();
}

void SoundManager::PlaySound(const SoundClip& sound) {
    if (audioSource) audioSource->PlayOneShot(sound, 0.6f);
}

void SoundManager::RefreshSound() {
    if (audioSource) audioSource->mute = !DataManager::IsSoundOn();
}
