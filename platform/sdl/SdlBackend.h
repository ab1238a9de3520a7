// The desktop backend: a real window, drawing, mouse, touch, keyboard and sound.
#pragma once

#include "platform/Backend.h"

class SdlBackend : public Backend {
  public:
    // Made before the program starts a thread of its own: it sets the environment.
    SdlBackend();
    int Run(Engine& engine, const BackendOptions& options) override;
};
