// Pools hand out hidden objects again; an object is out from Take until Return.
#include "platform/ObjectPool.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

ObjectPool::Pool::Member* ObjectPool::Pool::Lookup(const SceneObject* object) {
    for (auto& m : members_)
        if (object && m.object.get() == object) return &m;
    return nullptr;
}

bool ObjectPool::Pool::IsOut(const SceneObject* object) const {
    return std::any_of(members_.begin(), members_.end(), [&](const Member& m) {
        return m.out && object && m.object.get() == object;
    });
}

size_t ObjectPool::Pool::FreeCount() const {
    return std::count_if(members_.begin(), members_.end(),
                         [](const Member& m) { return !m.out && m.object; });
}

void ObjectPool::Pool::Return(SceneObject& object) {
    Member* m = Lookup(&object);
    if (!m || !m->out) return;
    m->out = false;
    object.SetActive(false);
    // Whatever still points at the object (a tween, a grid cell) belongs to its last life.
    object.Renew();
    m->object = Ref<SceneObject>(&object);
}

ObjectPool::Pool* ObjectPool::Find(const std::string& name) {
    auto it = pools_.find(name);
    return it == pools_.end() ? nullptr : &it->second;
}

SceneObject& ObjectPool::Take(const std::string& name, const Prefab& prefab, SceneObject* parent) {
    Pool& pool = pools_[name];
    // Members destroyed with their parent while they waited are forgotten.
    std::erase_if(pool.members_, [](const Pool::Member& m) { return !m.object; });
    for (auto& m : pool.members_) {
        if (m.out || m.prefab != prefab.name) continue;
        SceneObject* object = m.object.get();
        m.out = true;
        object->SetParent(parent);
        object->localPosition = {};
        object->localScale = m.scale;
        object->SetActive(true);
        return *object;
    }
    SceneObject& made = engine_.Instantiate(prefab, parent);
    pool.members_.push_back({Ref<SceneObject>(&made), made.localScale, true, prefab.name});
    return made;
}
