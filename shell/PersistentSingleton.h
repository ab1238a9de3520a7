// One shared instance of a behaviour class, found in the scene or made on first use.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Ref.h"

template <class T>
class PersistentSingleton : public Behaviour {
  public:
    static T* Instance() {
        Engine& engine = Engine::Current();
        if (!_instance) _instance = engine.template FindFirst<T>();
        if (!_instance) {
            SceneObject& holder = engine.CreateObject("New Scene Object");
            _instance = &holder.template Add<T>();  // its creation step runs at once
        }
        return _instance.get();
    }

    // The base creation step. A class with its own creation step replaces it, and is then never
    // registered here, kept across scenes or removed as a duplicate.
    void OnCreate() override {
        if (!_instance) {
            _instance = static_cast<T*>(this);
            engine().KeepAcrossScenes(object());
        } else if (_instance.get() != this) {
            engine().Destroy(*this);
        }
    }

  private:
    static inline Ref<T> _instance;
};
