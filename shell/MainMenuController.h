// Loads whole scenes by name from the menu.
#pragma once

#include "platform/Behaviour.h"

class MainMenuController : public Behaviour {
  public:
    void LoadTetrisGame();
    void LoadTesraGame();
};
