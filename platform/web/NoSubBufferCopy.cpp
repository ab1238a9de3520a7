// The page shows whole frames: the browser composes the canvas itself.
#include "platform/sdl/SubBufferCopy.h"

std::unique_ptr<SubBufferCopy> SubBufferCopy::For(SDL_Window*, SDL_Renderer*) {
    return nullptr;
}
