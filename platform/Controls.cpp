// Controls that need the engine's clocks or output.
#include "platform/Controls.h"

#include "platform/Audio.h"
#include "platform/Engine.h"

void Button::Click() {
    if (!interactable) return;
    // Listeners may add listeners; call the ones present at the click.
    auto listeners = listeners_;
    for (auto& l : listeners)
        l();
}

void ParticleBurst::Play() {
    // Playing again moves the start time, so a burst still under way begins anew.
    startTime_ = engine().preciseTime();
}

float ParticleBurst::Age() const {
    return startTime_ < 0 ? 0 : static_cast<float>(engine().preciseTime() - startTime_);
}

// Age gives 0 for a burst that was never played, which would pass the duration test, so the start
// time is checked as well.
bool ParticleBurst::IsAlive() const {
    return startTime_ >= 0 && Age() < duration;
}

void AnimationTrigger::SetTrigger(const std::string& name) {
    last_ = name;
    time_ = engine().preciseTime();
}

// The visible width follows from the height and the screen's aspect: at 540 by 960 pixels and
// orthographicSize 5 the view is 10 high and 5.625 wide, so pixel (0, 0) lies 2.8125 left of the
// camera and 5 below it.
Vec2 Camera::ScreenToWorld(Vec2 pixel) const {
    const Engine& e = engine();
    float h = 2 * orthographicSize;
    float w = h * e.screenWidth() / e.screenHeight();
    Vec3 c = object().position();
    return {c.x + (pixel.x / e.screenWidth() - 0.5f) * w,
            c.y + (pixel.y / e.screenHeight() - 0.5f) * h};
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    const Engine& e = engine();
    float h = 2 * orthographicSize;
    float w = h * e.screenWidth() / e.screenHeight();
    Vec3 c = object().position();
    return {((world.x - c.x) / w + 0.5f) * e.screenWidth(),
            ((world.y - c.y) / h + 0.5f) * e.screenHeight()};
}

void SoundSource::PlayOneShot(const SoundClip& clip, float volumeScale) {
    Audio* audio = engine().audio;
    if (mute || !audio) return;
    audio->Play(clip, volume * volumeScale);
}
