// Click sound through the shared sound manager.
#include "shell/PlaySoundOnClick.h"

#include "platform/Controls.h"
#include "shell/SoundManager.h"

void PlaySoundOnClick::OnFirstFrame() {
    button = object().Get<Button>();
    if (button) button->AddListener([this] { PlaySoundClick(); });
}

void PlaySoundOnClick::PlaySoundClick() {
    SoundManager::Instance()->PlaySound(soundClip);
}
