// Pictures uploaded as textures, cached by the picture they come from.
#pragma once

#include <map>
#include <memory>

#include "platform/Picture.h"
#include "platform/sdl/SdlHandles.h"

class SdlPictures {
  public:
    explicit SdlPictures(SDL_Renderer* renderer) : renderer_(renderer) {}
    // A smoothly scaled, alpha-blended texture of the picture; null when it cannot be made.
    static TexturePtr Upload(SDL_Renderer* renderer, const Picture& picture);
    SDL_Texture* Texture(const std::shared_ptr<const Picture>& picture);
    // Drops the textures of pictures nobody holds any more.
    void Prune();

  private:
    struct Entry {
        std::weak_ptr<const Picture>
            picture;  // tells a freed picture from a new one at its address
        TexturePtr texture;
    };
    SDL_Renderer* renderer_;
    std::map<const Picture*, Entry> entries_;
};
