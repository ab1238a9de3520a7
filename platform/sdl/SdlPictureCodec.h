// Picture decoding and PNG encoding through SDL_image.
#pragma once

#include "platform/PictureCodec.h"

class SdlPictureCodec : public PictureCodec {
  public:
    SdlPictureCodec();
    std::shared_ptr<Picture> Decode(const std::vector<uint8_t>& bytes, const PictureLimits& limits,
                                    std::string& error) override;
    std::vector<uint8_t> EncodePng(const Picture& picture) override;
};
