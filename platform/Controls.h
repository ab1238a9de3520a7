// Controls and effects: buttons, touch areas, particle bursts, animation triggers, the camera
// and the sound source.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Picture.h"

// A clickable rectangle of the interface layer, centred on its object.
class Button : public Behaviour {
  public:
    Vec2 size{1, 1};
    int order = 100;
    bool interactable = true;
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void Click();

  private:
    std::vector<std::function<void()>> listeners_;
};

// A rectangle that receives pointer pressed, held and released on its object's behaviours.
class TouchArea : public Behaviour {
  public:
    Vec2 size{1, 1};
    int order = 0;
    bool enabled = true;
};

// A burst of particles in a start colour; it is alive for `duration` seconds after Play.
class ParticleBurst : public Behaviour {
  public:
    Color startColor;
    float duration = 0.5f;
    int count = 14;
    float speed = 2.5f;
    float particleSize = 0.12f;
    void Play();
    bool IsAlive() const;
    float Age() const;

  private:
    double startTime_ = -1;
};

// Named triggers for an object's animations; the backend plays the animation of the last one.
class AnimationTrigger : public Behaviour {
  public:
    void SetTrigger(const std::string& name);
    const std::string& lastTrigger() const { return last_; }
    double triggerTime() const { return time_; }

  private:
    std::string last_;
    double time_ = -1;
};

// The orthographic camera: `orthographicSize` is half the visible height in world units.
class Camera : public Behaviour {
  public:
    float orthographicSize = 5;
    Color backgroundColor{0.95f, 0.95f, 0.95f, 1};
    // Screen pixels (origin bottom left) to world units.
    Vec2 ScreenToWorld(Vec2 pixel) const;
    Vec2 WorldToScreen(Vec2 world) const;
};

// Plays clips once with a volume scale; a muted source still takes the calls.
class SoundSource : public Behaviour {
  public:
    bool mute = false;
    float volume = 1;
    void PlayOneShot(const SoundClip& clip, float volumeScale);
};
