// The browser build's SDL_image, linked into the page with its own decoders.
#include <SDL_image.h>

#include "platform/sdl/SdlImageLibrary.h"

SdlImageLibrary::SdlImageLibrary() : load_(&IMG_LoadTyped_RW), savePng_(&IMG_SavePNG_RW) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

SdlImageLibrary::~SdlImageLibrary() = default;
