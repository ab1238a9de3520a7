// On pooled templates: returns the object to its named pool whenever it is deactivated.
#pragma once

#include <string>

#include "platform/Behaviour.h"

class BaseObject : public Behaviour {
  public:
    std::string poolName;
    void OnDisable() override;
    void Disable();
    void Destroy();
};
