// Off-screen drawing: SDL's software renderer on a surface of the screen's size.
#include "platform/sdl/SdlSnapshot.h"

#include "platform/Engine.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlImageLibrary.h"
#include "platform/sdl/SdlRenderer.h"

// Gathers and draws a single frame into a fresh surface, then saves that surface to `path`; when
// creating or saving fails, `error` takes SDL's message.
bool SaveSceneAsPng(const Engine& engine, const std::string& path, std::string& error) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(
        0, engine.screenWidth(), engine.screenHeight(), 32, SDL_PIXELFORMAT_RGBA32));
    // A null surface leaves the renderer null too, so the one check below catches both failures.
    RendererPtr renderer(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr);
    if (!renderer) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
    {
        SdlRenderer drawing(renderer.get(), engine.log);
        drawing.Collect(engine);
        drawing.Draw();
        // SDL may hold draw calls back in a batch; they must reach the surface before SavePng is
        // handed it.
        SDL_RenderFlush(renderer.get());
    }
    SdlImageLibrary image;
    if (!image.SavePng(surface.get(), path)) {
        error = SDL_GetError();
        return false;
    }
    return true;
}
