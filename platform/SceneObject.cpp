// Scene objects own their children and behaviours; activity changes run the behaviour hooks.
#include "platform/SceneObject.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/Engine.h"

// Ownership runs down the tree: a parent holds its children by unique_ptr, parent_ is a plain back
// pointer, and a move hands the unique_ptr from the old owner to the new one. Activity changes
// travel downward through UpdateHierarchy, which tells the engine about each object whose
// effective state flips. World position and scale are not stored but worked out up the parent
// chain on request.
SceneObject::SceneObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), engine_(engine) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    activeSelf_ = active;
    UpdateHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// An unchanged state ends the walk here, so the subtree below is not visited. The object itself
// enters or leaves before its children do.
void SceneObject::UpdateHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_ && !IsDestroyed();
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now)
        engine_.Enter(*this);
    else
        engine_.Leave(*this);
    // Hooks may change the tree while we walk it, so index and re-read each time.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->UpdateHierarchy(activeInHierarchy_);
}

SceneObject& SceneObject::AddChild(std::string childName) {
    auto child = std::make_unique<SceneObject>(engine_, std::move(childName));
    child->parent_ = this;
    child->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::move(child));
    return *children_.back();
}

std::unique_ptr<SceneObject> SceneObject::Detach(SceneObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    auto owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void SceneObject::SetParent(SceneObject* newParent) {
    if (newParent == parent_) return;
    // Read before detaching: afterwards parent_ is null and position() would return the local
    // position.
    Vec3 world = position();
    std::unique_ptr<SceneObject> self;
    if (parent_)
        self = parent_->Detach(*this);
    else
        self = engine_.TakeRoot(*this);
    if (!self) return;
    if (newParent) {
        self->parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        engine_.AddRoot(std::move(self));
    }
    SetPosition(world);
    // A root counts as having an active parent, so only its own flag decides.
    UpdateHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

Vec3 SceneObject::position() const {
    if (!parent_) return localPosition;
    // Parent at 10 with scale 2 and a local 3 gives 10 + 2 * 3 = 16 on that axis.
    return parent_->position() + Scale(parent_->lossyScale(), localPosition);
}

void SceneObject::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    Vec3 origin = parent_->position();
    Vec3 s = parent_->lossyScale();
    Vec3 d = world - origin;
    // The inverse of position(): (16 - 10) / 2 = 3. An axis with zero scale gets 0 instead of a
    // division by zero.
    localPosition = {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

Vec3 SceneObject::lossyScale() const {
    return parent_ ? Scale(parent_->lossyScale(), localScale) : localScale;
}

SceneObject* SceneObject::Find(const std::string& childName) const {
    for (auto& c : children_) {
        // A destroyed child hides everything below it as well.
        if (c->IsDestroyed()) continue;
        if (c->name == childName) return c.get();
        if (auto* f = c->Find(childName)) return f;
    }
    return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Behaviour> b) {
    b->object_ = this;
    Behaviour& ref = *b;
    behaviours_.push_back(std::move(b));
    if (activeInHierarchy_ && !engine_.building_) engine_.CreateAndEnable(ref);
}
