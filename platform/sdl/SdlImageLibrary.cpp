// The desktop's SDL_image, opened from the system's libraries by its soname.
#include "platform/sdl/SdlImageLibrary.h"

#include <dlfcn.h>

#include <SDL_image.h>

namespace {

constexpr char kLibrary[] = "libSDL2_image-2.0.so.0";

// The function's type from the header; the library itself is not linked.
template <typename Function>
Function* Find(void* handle, const char* name) {
    return reinterpret_cast<Function*>(dlsym(handle, name));
}

}  // namespace

SdlImageLibrary::SdlImageLibrary() : handle_(dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) {
        const char* why = dlerror();
        error_ = std::string("the picture library cannot be loaded: ") + (why ? why : kLibrary);
        return;
    }
    auto init = Find<decltype(IMG_Init)>(handle_, "IMG_Init");
    load_ = Find<decltype(IMG_LoadTyped_RW)>(handle_, "IMG_LoadTyped_RW");
    savePng_ = Find<decltype(IMG_SavePNG_RW)>(handle_, "IMG_SavePNG_RW");
    if (!init || !load_ || !savePng_) {
        load_ = nullptr;
        savePng_ = nullptr;
        error_ = std::string(kLibrary) + " lacks the functions it should have";
        return;
    }
    init(IMG_INIT_PNG | IMG_INIT_JPG);
}

SdlImageLibrary::~SdlImageLibrary() {
    if (handle_) dlclose(handle_);
}
