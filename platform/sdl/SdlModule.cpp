// The window module's one export is PuzzleDuoWindowModule, of WindowModule::Factory's type.
#include "platform/WindowModule.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlPictureCodec.h"

namespace {

class SdlModule : public WindowModule {
  public:
    std::unique_ptr<Backend> MakeBackend() override { return std::make_unique<SdlBackend>(); }
    std::unique_ptr<PictureCodec> MakePictureCodec() override {
        return std::make_unique<SdlPictureCodec>();
    }
};

}  // namespace

extern "C" WindowModule* PuzzleDuoWindowModule() {
    return new SdlModule;
}
