// Linear move and scale of scene objects over a duration, advanced once per frame.
#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

class SceneObject;

class Tweens {
  public:
    // A new tween of the same kind on the same object replaces the running one.
    void MoveTo(SceneObject& object, Vec3 localTarget, float duration);
    void ScaleTo(SceneObject& object, Vec3 target, float duration);
    void Advance(float deltaTime);
    bool Running() const { return !tweens_.empty(); }
    void Clear() { tweens_.clear(); }

  private:
    enum class Kind { Move, Scale };
    struct Tween {
        Ref<SceneObject> object;
        Kind kind;
        Vec3 from, to;
        float duration, elapsed;
    };
    void Start(SceneObject& object, Kind kind, Vec3 from, Vec3 to, float duration);
    std::vector<Tween> tweens_;
};
