// A panel shown over the game outside the screen flow (the promotion panel): while it is on
// screen the game beneath takes no input through it.
#pragma once

#include "platform/Behaviour.h"

class PanelOverlay : public Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
};
