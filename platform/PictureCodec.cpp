// A tiny file can declare a picture of gigabytes, so the declared size is read from the header
// and checked before a decoder allocates anything.
#include "platform/PictureCodec.h"

#include <cstring>

namespace {

// Reads two bytes without a bounds check, so callers test the size first. The bytes 0x01 0x02 give
// 258.
uint32_t Be16(const uint8_t* p) {
    return (uint32_t{p[0]} << 8) | p[1];
}
uint32_t Be32(const uint8_t* p) {
    return (Be16(p) << 16) | Be16(p + 2);
}
uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Walks from segment to segment by their lengths until a frame header gives the size; the
// compressed data is never read.
std::optional<PictureHeader> ReadJpegHeader(const std::vector<uint8_t>& b) {
    size_t pos = 2;  // after the start-of-image marker
    while (pos + 4 <= b.size()) {
        if (b[pos] != 0xFF) return std::nullopt;
        uint8_t marker = b[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            pos += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // data before any frame
        uint32_t length = Be16(&b[pos + 2]);
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by one at 20.
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie in the frame range but do not start a frame.
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (pos + 9 > b.size()) return std::nullopt;
            // Height is stored before width, after the length and one precision byte.
            return PictureHeader{"JPG", Be16(&b[pos + 7]), Be16(&b[pos + 5])};
        }
        pos += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(const std::vector<uint8_t>& b) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach just past the height, the last field read.
    if (b.size() >= 24 && std::memcmp(b.data(), kPng, 8) == 0 &&
        std::memcmp(&b[12], "IHDR", 4) == 0)
        return PictureHeader{"PNG", Be32(&b[16]), Be32(&b[20])};
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) return ReadJpegHeader(b);
    if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
        // The header size tells the layouts apart: 12 has 16-bit sides, 40 and more signed 32-bit
        // ones.
        uint32_t headerSize = Le32(&b[14]);
        if (headerSize == 12)
            return PictureHeader{"BMP", b[18] | (b[19] << 8), b[20] | (b[21] << 8)};
        if (headerSize >= 40) {
            auto width = static_cast<int32_t>(Le32(&b[18]));
            auto height = static_cast<int32_t>(Le32(&b[22]));
            // Widened before negating, because -2147483648 has no positive int32_t.
            return PictureHeader{"BMP", width, height < 0 ? -int64_t{height} : height};  // top-down
        }
    }
    return std::nullopt;
}
