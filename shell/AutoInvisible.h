// Hides its object on request (bound to a control or an animation event).
#pragma once

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class AutoInvisible : public Behaviour {
  public:
    void Disable() { object().SetActive(false); }
};
