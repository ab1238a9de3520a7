// An object is returned only while its pool reports it out, so it goes back exactly once.
#include "shell/BaseObject.h"

#include "platform/Engine.h"

void BaseObject::OnDisable() {
    if (poolName.empty()) return;
    ObjectPool::Pool* pool = engine().pool.Find(poolName);
    if (pool && pool->IsOut(&object())) pool->Return(object());
}

void BaseObject::Disable() {
    object().SetActive(false);
}

void BaseObject::Destroy() {
    engine().Destroy(object());
}
