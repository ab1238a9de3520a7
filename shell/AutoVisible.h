// Hides (or destroys) its object a while after it is shown.
#pragma once

#include "platform/Behaviour.h"

class AutoVisible : public Behaviour {
  public:
    bool isAutoDestroy = false;
    float timeOut = 0;
    void OnCreate() override { to = timeOut; }
    void OnEnable() override { to = timeOut; }
    void OnFrame() override;
    double SecondsUntilDue() const override { return to; }

  private:
    float to = 0;
};
