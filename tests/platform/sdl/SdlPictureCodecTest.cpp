// Picture headers are read before decoding, and only a picture whose declared size is within
// the limits reaches the decoder.
#include "platform/sdl/SdlPictureCodec.h"

#include <gtest/gtest.h>

#include "tests/support/TinyJpeg.h"

namespace {

// Builds picture files byte by byte, most of them headers with no pixels behind them, and passes
// them to ReadPictureHeader and SdlPictureCodec. The header reader is expected to report whatever
// size is declared, even an absurd one; Decode is where the limits apply and where a refusal gets
// its reason. The last test goes the other way, encoding real pixels and decoding them again.
std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

std::vector<uint8_t> PngHeader(uint32_t w, uint32_t h) {
    // The length is given because the text holds zero bytes, which would otherwise end the string
    // early.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            s += static_cast<char>((v >> shift) & 0xFF);
    s += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    return Bytes(s);
}

// A JPEG start, an application segment, then a frame header of the given size.
std::vector<uint8_t> JpegHeader(uint16_t w, uint16_t h, uint8_t frameMarker = 0xC2) {
    std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xE1,        0x00, 0x04, 0xAA,
                              0xBB, 0xFF, 0xFF, frameMarker, 0x00, 0x11, 0x08};
    // A JPEG frame header has the height before the width, each big-endian: 300 is 0x012C and
    // becomes 01 2C.
    b.insert(b.end(), {uint8_t(h >> 8), uint8_t(h), uint8_t(w >> 8), uint8_t(w), 3});
    return b;
}

std::vector<uint8_t> BmpHeader(int32_t w, int32_t h) {
    // 14 bytes of file header and 40 of info header, which is also the 40 stored at offset 14.
    std::vector<uint8_t> b(54, 0);
    b[0] = 'B', b[1] = 'M', b[14] = 40;
    for (int i = 0; i < 4; ++i) {
        // BMP numbers are little-endian. Going through uint32_t keeps the two's complement bits of
        // a negative height: -7 becomes F9 FF FF FF.
        b[18 + i] = uint8_t(uint32_t(w) >> (8 * i));
        b[22 + i] = uint8_t(uint32_t(h) >> (8 * i));
    }
    return b;
}

TEST(PictureCodecTest, HeadersGiveTypeAndSize) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* type;  // null: not taken as a picture
        int64_t w, h;
    };
    // A negative BMP height only means that the rows run top-down, so -7 must be reported as 7.
    const Case cases[] = {
        {"png", PngHeader(640, 480), "PNG", 640, 480},
        {"png of gigabytes", PngHeader(100000, 100000), "PNG", 100000, 100000},
        {"jpeg after a segment", JpegHeader(300, 200), "JPG", 300, 200},
        {"real jpeg", kTinyJpeg, "JPG", 4, 3},
        {"bmp bottom-up", BmpHeader(5, 7), "BMP", 5, 7},
        {"bmp top-down", BmpHeader(5, -7), "BMP", 5, 7},
        {"jpeg whose scan comes first", JpegHeader(3, 3, 0xDA), nullptr, 0, 0},
        {"jpeg cut short", {0xFF, 0xD8, 0xFF, 0xE1, 0x40, 0x00}, nullptr, 0, 0},
        {"gif", Bytes("GIF89a\x01\x00\x01\x00"), nullptr, 0, 0},
        {"html", Bytes("<html>maintenance</html>"), nullptr, 0, 0},
        {"png cut short", Bytes("\x89PNG\r\n\x1a\n"), nullptr, 0, 0},
        {"empty", {}, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto header = ReadPictureHeader(c.bytes);
        ASSERT_EQ(header.has_value(), c.type != nullptr);
        // A missing header was expected here, or the assertion above would have ended the test;
        // there is nothing more to compare.
        if (!header) continue;
        EXPECT_STREQ(header->type, c.type);
        EXPECT_EQ(header->width, c.w);
        EXPECT_EQ(header->height, c.h);
    }
}

TEST(PictureCodecTest, OversizedOrBrokenPicturesAreRefusedWithAReason) {
    PictureLimits limits;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // 4000 x 4000 is 16 million pixels, refused for its size. 16 x 16 is within the limits, so
    // that row gets as far as decoding and fails there for want of pixel data.
    const Case cases[] = {
        {"declared huge", PngHeader(100000, 100000), "too large"},
        {"too many pixels", PngHeader(4000, 4000), "too large"},
        {"declared empty", PngHeader(0, 10), "empty"},
        {"header only", PngHeader(16, 16), "not a picture"},
        {"not a picture", Bytes("hello"), "not a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(SdlPictureCodec().Decode(c.bytes, limits, error));
        // Only a part of the message is compared, so the rest of its wording is free to change.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(PictureCodecTest, PngRoundTripKeepsThePixels) {
    Picture p;
    p.width = 3;
    p.height = 2;
    // Red runs 0, 40, up to 200 over the six pixels, so each one differs and swapped pixels or
    // rows would show.
    for (int i = 0; i < 6; ++i)
        p.rgba.insert(p.rgba.end(), {uint8_t(i * 40), 7, 200, 255});
    std::vector<uint8_t> png = SdlPictureCodec().EncodePng(p);
    std::string error;
    auto back = SdlPictureCodec().Decode(png, {}, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->rgba, p.rgba);
    // A 2 x 2 picture needs 16 bytes and this one has none; the encoder must answer with an empty
    // result.
    Picture broken;
    broken.width = 2;
    broken.height = 2;
    EXPECT_TRUE(SdlPictureCodec().EncodePng(broken).empty()) << "no pixels for its size";
}

}  // namespace
