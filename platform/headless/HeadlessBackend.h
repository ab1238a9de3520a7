// The scripted backend: no window, virtual clocks, the script read from a file or standard
// input, state printed as JSON.
#pragma once

#include "platform/Backend.h"

class HeadlessBackend : public Backend {
  public:
    int Run(Engine& engine, const BackendOptions& options) override;
};
