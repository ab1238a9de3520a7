// The headless driver built for node has no window, and none of the window's libraries.
#include "app/WindowBackend.h"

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

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend() {
    return nullptr;
}

std::unique_ptr<PictureCodec> MakePictureCodec() {
    return std::make_unique<NoPictures>();
}
