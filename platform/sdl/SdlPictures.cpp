// Picture upload and the texture cache.
// Picture pixels are RGBA bytes, row 0 at the top, as SDL's RGBA32 format lays them out.
#include "platform/sdl/SdlPictures.h"

// SDL reads height rows of width * 4 bytes from the vector, so any other size is refused before
// the upload.
TexturePtr SdlPictures::Upload(SDL_Renderer* renderer, const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4)
        return nullptr;
    TexturePtr texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         picture.width, picture.height));
    if (!texture ||
        SDL_UpdateTexture(texture.get(), nullptr, picture.rgba.data(), picture.width * 4) != 0)
        return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

// The picture must not be null. The cache keeps the texture, so callers only borrow it. A failed
// upload is stored as null too, and is not tried again while that picture lives.
SDL_Texture* SdlPictures::Texture(const std::shared_ptr<const Picture>& picture) {
    auto it = entries_.find(picture.get());
    if (it != entries_.end() && it->second.picture.lock() == picture)
        return it->second.texture.get();
    // Also reached when the address belongs to a newer picture; assigning the entry then frees the
    // old texture.
    Entry& entry = entries_[picture.get()];
    entry = {picture, Upload(renderer_, *picture)};
    return entry.texture.get();
}

void SdlPictures::Prune() {
    std::erase_if(entries_, [](const auto& e) { return e.second.picture.expired(); });
}
