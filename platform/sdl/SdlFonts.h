// Texts rendered in the platform's font, kept as textures while they are in use.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/sdl/SdlHandles.h"

class Log;
struct FontFiles;

class SdlFonts {
  public:
    struct Text {
        SDL_Texture* texture;  // white on transparent, lines centred, in its top left corner
        int width, height;     // of the text in the texture
    };

    SdlFonts(SDL_Renderer* renderer, Log& log, const FontFiles& files);
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // The text with lines `lineHeight` pixels apart; a null texture when nothing can be drawn.
    Text Render(const std::string& text, int lineHeight, bool bold);
    // How many texts are kept as textures.
    size_t cached() const { return cache_.size(); }

  private:
    struct Face {
        FontPtr font;
        float heightPerPoint = 1;  // line height in pixels per point of size
    };
    struct Entry {
        TexturePtr texture;
        int width, height;
        uint64_t lastUse;
    };
    using Key = std::tuple<std::string, int, bool>;

    void OpenFace(Face& face, const std::string& file, const char* pattern, Log& log);

    SDL_Renderer* renderer_;
    bool ttfReady_;
    Face regular_, bold_;
    std::map<Key, Entry> cache_;
    uint64_t uses_ = 0;
};
