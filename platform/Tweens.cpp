// Tweens interpolate linearly and land exactly on their target.
#include "platform/Tweens.h"

#include <algorithm>

#include "platform/SceneObject.h"

// Keeps a list of running tweens, at most one per object and kind. Each starts from the object's
// current local value, and Advance writes the interpolated value straight into the object.
void Tweens::MoveTo(SceneObject& object, Vec3 localTarget, float duration) {
    Start(object, Kind::Move, object.localPosition, localTarget, duration);
}

void Tweens::ScaleTo(SceneObject& object, Vec3 target, float duration) {
    Start(object, Kind::Scale, object.localScale, target, duration);
}

void Tweens::Start(SceneObject& object, Kind kind, Vec3 from, Vec3 to, float duration) {
    std::erase_if(tweens_, [&](const Tween& t) { return t.kind == kind && t.object == &object; });
    tweens_.push_back({Ref<SceneObject>(&object), kind, from, to, duration, 0});
}

void Tweens::Advance(float deltaTime) {
    for (auto& t : tweens_) {
        SceneObject* o = t.object.get();
        if (!o) continue;
        t.elapsed += deltaTime;
        // A zero or negative duration finishes at the first Advance without dividing. Otherwise
        // 0.5 s of 2 s gives 0.25.
        float k = t.duration <= 0 ? 1 : std::min(1.f, t.elapsed / t.duration);
        Vec3 v = k >= 1 ? t.to : Lerp(t.from, t.to, k);
        (t.kind == Kind::Move ? o->localPosition : o->localScale) = v;
    }
    // Removed only after the write above, so the target value is set before the tween goes.
    std::erase_if(tweens_, [](const Tween& t) { return !t.object || t.elapsed >= t.duration; });
}
