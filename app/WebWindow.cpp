// The browser build plays on the page's canvas and decodes pictures with SDL2_image's own
// decoders. A page cannot open modules, so its window is linked in.
#include "app/Modules.h"
#include "platform/sdl/SdlPictureCodec.h"
#include "platform/web/WebBackend.h"

namespace {

class WebWindow : public WindowModule {
  public:
    std::unique_ptr<Backend> MakeBackend() override { return std::make_unique<WebBackend>(); }
    std::unique_ptr<PictureCodec> MakePictureCodec() override {
        return std::make_unique<SdlPictureCodec>();
    }
};

}  // namespace

WindowModule* Modules::Window(std::string&) {
    if (!window_) window_ = std::make_unique<WebWindow>();
    return window_.get();
}
