// The desktop backend: a real window, drawing, mouse, touch, keyboard and sound.
#pragma once

#include "platform/Backend.h"

class SdlBackend : public Backend {
  public:
    int Run(Engine& engine, const BackendOptions& options) override;
};
