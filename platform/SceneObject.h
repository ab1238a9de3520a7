// A scene object: name, active flags, parent and children, a transform and its behaviours.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

class Behaviour;
class Engine;

class SceneObject : public Lifetime {
  public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    std::string name;
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};

    Engine& engine() const { return engine_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object; behaviours below it are enabled or disabled.
    void SetActive(bool active);

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject& AddChild(std::string childName);
    // Moves the object under another parent (or to the scene root when null), keeping its
    // world position.
    void SetParent(SceneObject* newParent);

    Vec3 position() const;  // world position
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;

    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* Get() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    // The first T on this object or below it, in hierarchy order.
    template <class T>
    T* GetInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = Get<T>()) return t;
        for (auto& c : children_)
            if (auto* t = c->GetInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        for (auto& c : children_)
            c->GetAllInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    // A descendant with this name, depth first; includes inactive ones.
    SceneObject* Find(const std::string& childName) const;

  private:
    friend class Engine;
    void Attach(std::unique_ptr<Behaviour> b);
    void UpdateHierarchy(bool parentActive);
    std::unique_ptr<SceneObject> Detach(SceneObject& child);

    Engine& engine_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;  // survives scene loads
};
