// The browser backend: the engine's frames on the page's animation frames, drawn on the page's
// canvas with the window backend's renderer, input and sound. Run hands the frames to the
// browser's event loop and does not come back.
#pragma once

#include "platform/Backend.h"

class WebBackend : public Backend {
  public:
    int Run(Engine& engine, const BackendOptions& options) override;
};
