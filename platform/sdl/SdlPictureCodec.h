// Picture decoding and PNG encoding through SDL_image, loaded at the first picture.
#pragma once

#include <memory>
#include <mutex>

#include "platform/PictureCodec.h"

class SdlImageLibrary;

class SdlPictureCodec : public PictureCodec {
  public:
    SdlPictureCodec();
    ~SdlPictureCodec() override;
    std::shared_ptr<Picture> Decode(const std::vector<uint8_t>& bytes, const PictureLimits& limits,
                                    std::string& error) override;
    std::vector<uint8_t> EncodePng(const Picture& picture) override;

  private:
    // Loaded by whichever thread decodes or encodes first.
    const SdlImageLibrary& Image();

    std::once_flag loading_;
    std::unique_ptr<SdlImageLibrary> image_;
};
