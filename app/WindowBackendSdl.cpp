// Desktop builds play in an SDL window and decode pictures with SDL2_image.
#include "app/WindowBackend.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlPictureCodec.h"

std::unique_ptr<Backend> MakeWindowBackend() {
    return std::make_unique<SdlBackend>();
}

std::unique_ptr<PictureCodec> MakePictureCodec() {
    return std::make_unique<SdlPictureCodec>();
}
