// Picture decoding and PNG encoding as the web loader needs them, and the reading of a picture
// file's header, which gives the size before anything is decoded.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Picture.h"

struct PictureLimits {
    int maxSide = 4096;
    int64_t maxPixels = int64_t{2048} * 2048;  // 16 MiB of RGBA
};

// What a picture file's header says. Only formats whose header gives the size are taken.
struct PictureHeader {
    const char* type;  // "PNG", "JPG" or "BMP"
    int64_t width;
    int64_t height;
};
std::optional<PictureHeader> ReadPictureHeader(const std::vector<uint8_t>& bytes);

// Made on the main thread, then used from a worker: decoders may set themselves up on first use,
// which is not safe on two threads at once, so a codec does that when it is made.
class PictureCodec {
  public:
    virtual ~PictureCodec() = default;
    // The decoded picture, or null with the reason in `error`. A picture whose header declares
    // more than `limits` is refused before anything is decoded.
    virtual std::shared_ptr<Picture> Decode(const std::vector<uint8_t>& bytes,
                                            const PictureLimits& limits, std::string& error) = 0;
    // A PNG file's bytes; empty when the picture cannot be encoded.
    virtual std::vector<uint8_t> EncodePng(const Picture& picture) = 0;
};
