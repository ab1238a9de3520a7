// Picture decoding and PNG encoding for the desktop, with the size read from the file's header
// before anything is decoded.
#pragma once

#include <cstddef>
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

// Sets the decoders up on the calling thread: their set-up on first use is not safe on two
// threads at once, and decoding runs on a worker.
void PreparePictureCodec();

// The decoded picture, or null with the reason in `error`. Safe on any thread once the codec
// is prepared.
std::shared_ptr<Picture> DecodePicture(const std::vector<uint8_t>& bytes,
                                       const PictureLimits& limits, std::string& error);
// A PNG file's bytes; empty when the picture cannot be encoded.
std::vector<uint8_t> EncodePicturePng(const Picture& picture);
