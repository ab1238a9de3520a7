// Shows a promotion object once, a set number of seconds after the app started.
#pragma once

#include "platform/Behaviour.h"

class SceneObject;

class LoadAppController : public Behaviour {
  public:
    float timeToShowAppPromotion = 0;
    SceneObject* app = nullptr;

    void OnFrame() override;
    double SecondsUntilDue() const override;

  private:
    bool isLoadApp = false;
};
