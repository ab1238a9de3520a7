// SDL_image, the picture decoders and the PNG encoder. On the desktop it is loaded when a picture
// is first decoded or saved: it and the libraries of its formats take about 6 ms to load, and
// most runs show no picture from outside. A browser build has it linked in.
#pragma once

#include <string>

#include <SDL.h>

class SdlImageLibrary {
  public:
    SdlImageLibrary();
    ~SdlImageLibrary();
    SdlImageLibrary(const SdlImageLibrary&) = delete;
    SdlImageLibrary& operator=(const SdlImageLibrary&) = delete;

    // False when the library cannot be had; `error` says why.
    bool ok() const { return load_ && savePng_; }
    const std::string& error() const { return error_; }

    // Both take the stream over and close it; on failure SDL_GetError says why.
    SDL_Surface* Load(SDL_RWops* in, const char* type) const {
        if (load_) return load_(in, 1, type);
        Refuse(in);
        return nullptr;
    }
    bool SavePng(SDL_Surface* surface, SDL_RWops* out) const {
        if (savePng_) return savePng_(surface, out, 1) == 0;
        Refuse(out);
        return false;
    }
    bool SavePng(SDL_Surface* surface, const std::string& path) const {
        if (!ok()) return SavePng(surface, nullptr);
        SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
        return out && SavePng(surface, out);
    }

  private:
    void Refuse(SDL_RWops* stream) const {
        if (stream) SDL_RWclose(stream);
        SDL_SetError("%s", error_.c_str());
    }

    [[maybe_unused]] void* handle_ = nullptr;  // opened on the desktop; a browser links it in
    SDL_Surface* (*load_)(SDL_RWops*, int, const char*) = nullptr;
    int (*savePng_)(SDL_Surface*, SDL_RWops*, int) = nullptr;
    std::string error_;
};
