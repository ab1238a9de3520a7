// Placeholder until the window lands.
#include "platform/sdl/SdlBackend.h"

#include "platform/Engine.h"

int RunSdl(Engine& engine, const SdlOptions&) {
    engine.Quit();
    return 0;
}
