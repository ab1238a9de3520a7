// The sub-buffer copy of Mesa's GLX on X11, reached through SDL's GL loader, so the program
// links no GL library of its own.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstring>
#include <string>

#include "platform/sdl/SubBufferCopy.h"

namespace {

using CopySubBuffer = void (*)(Display*, Window, int, int, int, int);
using QueryExtensions = const char* (*)(Display*, int);
using CurrentContext = void* (*)();
using GetString = const unsigned char* (*)(unsigned);
constexpr unsigned kGlRenderer = 0x1F01;

// Set by OnError while a copy runs: X reports errors through one callback for the whole process,
// with no room for a pointer of ours.
bool refused = false;

int OnError(Display*, XErrorEvent*) {
    refused = true;
    return 0;
}

bool HasWord(const char* list, const std::string& word) {
    return list && (" " + std::string(list) + " ").find(" " + word + " ") != std::string::npos;
}

class GlxSubBufferCopy final : public SubBufferCopy {
  public:
    GlxSubBufferCopy(Display* display, Window window, CopySubBuffer copy)
        : display_(display), window_(window), copy_(copy) {}

    bool Copy(const std::vector<SDL_Rect>& rects, int height) override {
        // A window resized since the last swap keeps a back buffer of the old size, and X
        // refuses a copy that reaches past it; refusals would otherwise end the process.
        XSync(display_, False);
        refused = false;
        XErrorHandler previous = XSetErrorHandler(OnError);
        for (const SDL_Rect& r : rects)
            copy_(display_, window_, r.x, height - r.y - r.h, r.w, r.h);
        XSync(display_, False);
        XSetErrorHandler(previous);
        return !refused;
    }

  private:
    Display* display_;
    Window window_;
    CopySubBuffer copy_;
};

}  // namespace

std::unique_ptr<SubBufferCopy> SubBufferCopy::For(SDL_Window* window, SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    SDL_SysWMinfo system;
    SDL_VERSION(&system.version);
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0 ||
        !SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11)
        return nullptr;
    auto current = reinterpret_cast<CurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    auto extensions =
        reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    auto glString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    // A context through EGL is not current to GLX.
    if (!current || !extensions || !copy || !glString || !current()) return nullptr;
    Display* display = system.info.x11.display;
    const auto* gl = reinterpret_cast<const char*>(glString(kGlRenderer));
    bool software = gl && (std::strstr(gl, "llvmpipe") || std::strstr(gl, "softpipe"));
    if (!software ||
        !HasWord(extensions(display, XDefaultScreen(display)), "GLX_MESA_copy_sub_buffer"))
        return nullptr;
    return std::make_unique<GlxSubBufferCopy>(display, system.info.x11.window, copy);
}
