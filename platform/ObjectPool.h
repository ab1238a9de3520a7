// Named object pools: objects made from a template are reused instead of made again.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

class Engine;
class SceneObject;

// A template: how to build one object. Every object made from it is built the same way.
struct Prefab {
    std::string name;
    std::function<void(SceneObject&)> build;
};

class ObjectPool {
  public:
    class Pool {
      public:
        bool IsOut(const SceneObject* object) const;
        // Back into the pool: the object is hidden and waits for the next Take.
        void Return(SceneObject& object);
        size_t FreeCount() const;

      private:
        friend class ObjectPool;
        struct Member {
            Ref<SceneObject> object;
            Vec3 scale;  // the template's scale, given back on every take
            bool out;
            std::string prefab;  // name of the template it was made from
        };
        Member* Lookup(const SceneObject* object);
        std::vector<Member> members_;
    };

    explicit ObjectPool(Engine& engine) : engine_(engine) {}
    // The pool of that name, or null when there is none.
    Pool* Find(const std::string& name);
    // A free object of the pool made from this template (made now when none is free), under
    // `parent`, shown, at the parent's origin with the template's scale. Templates are told apart
    // by name, so one pool can hold objects of several templates.
    SceneObject& Take(const std::string& name, const Prefab& prefab, SceneObject* parent);
    void Clear() { pools_.clear(); }

  private:
    Engine& engine_;
    std::map<std::string, Pool> pools_;
};
