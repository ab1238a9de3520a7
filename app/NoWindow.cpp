// The headless driver built for node has no window, and none of the window's libraries: its
// window is linked in, makes no backend and refuses every picture.
#include "app/Modules.h"

namespace {

class NoPictures : public PictureCodec {
  public:
    std::shared_ptr<Picture> Decode(const std::vector<uint8_t>&, const PictureLimits&,
                                    std::string& error) override {
        error = "pictures are not decoded in this build";
        return nullptr;
    }
    std::vector<uint8_t> EncodePng(const Picture&) override { return {}; }
};

class NoWindow : public WindowModule {
  public:
    std::unique_ptr<Backend> MakeBackend() override { return nullptr; }
    std::unique_ptr<PictureCodec> MakePictureCodec() override {
        return std::make_unique<NoPictures>();
    }
};

}  // namespace

WindowModule* Modules::Window(std::string&) {
    if (!window_) window_ = std::make_unique<NoWindow>();
    return window_.get();
}
