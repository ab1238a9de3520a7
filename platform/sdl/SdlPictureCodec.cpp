// Decodes only what the header check let through, and checks that the decoder agrees with it.
#include "platform/sdl/SdlPictureCodec.h"

#include <SDL.h>

#include <climits>
#include <cstring>

#include "platform/sdl/SdlImageLibrary.h"

namespace {

// An SDL stream that appends to a byte vector, for the PNG encoder.
struct MemoryOut {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
};

Sint64 OutSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<MemoryOut*>(rw->hidden.unknown.data1)->bytes.size());
}
// A position past the end is accepted, and the vector grows only when something is written there.
// A position before the start is refused and leaves the stream where it was.
Sint64 OutSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* out = static_cast<MemoryOut*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(out->pos)
                                          : static_cast<Sint64>(out->bytes.size());
    if (base + offset < 0) return -1;
    out->pos = static_cast<size_t>(base + offset);
    return base + offset;
}
// The stream is for writing only, so a read delivers no objects.
size_t OutRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
size_t OutWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<MemoryOut*>(rw->hidden.unknown.data1);
    size_t n = size * count;
    // Growing only when needed lets a write after a seek back overwrite earlier bytes in place.
    // After a seek past the end, resize fills the gap with zeros.
    if (out->bytes.size() < out->pos + n) out->bytes.resize(out->pos + n);
    if (n) std::memcpy(out->bytes.data() + out->pos, data, n);
    out->pos += n;
    return count;
}
// Frees the stream alone. The bytes belong to the MemoryOut in EncodePng, which reads them after
// the save.
int OutClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

// Both are defined here because the header only declares SdlImageLibrary, and unique_ptr needs the
// complete type to destroy it.
SdlPictureCodec::SdlPictureCodec() = default;
SdlPictureCodec::~SdlPictureCodec() = default;

const SdlImageLibrary& SdlPictureCodec::Image() {
    // Threads that arrive during the load wait for it to end. The object is kept even when its
    // ok() is false, so a failed load is reported again and not retried.
    std::call_once(loading_, [this] { image_ = std::make_unique<SdlImageLibrary>(); });
    return *image_;
}

std::shared_ptr<Picture> SdlPictureCodec::Decode(const std::vector<uint8_t>& bytes,
                                                 const PictureLimits& limits, std::string& error) {
    auto header = ReadPictureHeader(bytes);
    if (!header) {
        error = "not a picture (PNG, JPEG or BMP)";
        return nullptr;
    }
    // The sides are tested before the product, so the multiplication is reached only with both
    // sides between 1 and maxSide.
    if (header->width < 1 || header->height < 1 || header->width > limits.maxSide ||
        header->height > limits.maxSide || header->width * header->height > limits.maxPixels) {
        error = "picture too large or empty (" + std::to_string(header->width) + "x" +
                std::to_string(header->height) + ")";
        return nullptr;
    }
    // SDL takes the length of a memory stream as an int, so a longer file would not survive the
    // cast below.
    if (bytes.size() > INT_MAX) {
        error = "picture file too large";
        return nullptr;
    }
    // Asked for only after the checks on the header and the file size, so input they refuse does
    // not load the library.
    const SdlImageLibrary& image = Image();
    if (!image.ok()) {
        error = image.error();
        return nullptr;
    }
    // The stream reads the caller's bytes in place, so they must stay put until the load is over.
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = in ? image.Load(in, header->type) : nullptr;
    if (!loaded) {
        error = std::string("not a picture: ") + SDL_GetError();
        return nullptr;
    }
    // The decoder may return another pixel format, while Picture holds four bytes per pixel in R,
    // G, B, A order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    // The decoder must agree with the header that was checked.
    if (!rgba || rgba->w != header->width || rgba->h != header->height) {
        if (rgba) SDL_FreeSurface(rgba);
        error = "not a picture: its size does not match its header";
        return nullptr;
    }
    auto picture = std::make_shared<Picture>();
    picture->width = rgba->w;
    picture->height = rgba->h;
    picture->rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be wider than its pixels, while the rows of
    // a Picture follow each other without gaps.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&picture->rgba[size_t(y) * size_t(rgba->w) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

// An empty result means failure. The size must match exactly because the surface made below reads
// width * height * 4 bytes straight from the vector.
std::vector<uint8_t> SdlPictureCodec::EncodePng(const Picture& picture) {
    if (picture.width < 1 || picture.height < 1 ||
        picture.rgba.size() != size_t(picture.width) * size_t(picture.height) * 4)
        return {};
    // The surface borrows the picture's pixels and does not own them, so freeing it leaves the
    // picture intact. The cast is there because SDL asks for a non-const pointer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(picture.rgba.data()), picture.width, picture.height, 32,
        picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return {};
    MemoryOut out;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(surface);
        return {};
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = OutSize;
    rw->seek = OutSeek;
    rw->read = OutRead;
    rw->write = OutWrite;
    rw->close = OutClose;
    rw->hidden.unknown.data1 = &out;
    bool saved = Image().SavePng(surface, rw);
    SDL_FreeSurface(surface);
    if (!saved) return {};
    // A member of a local is not moved out by a plain return, so without std::move the whole file
    // would be copied.
    return std::move(out.bytes);
}
