// The browser build plays on the page's canvas and decodes pictures with SDL2_image's own
// decoders.
#include "app/WindowBackend.h"
#include "platform/sdl/SdlPictureCodec.h"
#include "platform/web/WebBackend.h"

std::unique_ptr<Backend> MakeWindowBackend() {
    return std::make_unique<WebBackend>();
}

std::unique_ptr<PictureCodec> MakePictureCodec() {
    return std::make_unique<SdlPictureCodec>();
}
