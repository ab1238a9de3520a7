// What the window module makes: the window backend and the picture codec of its image library.
// The program opens the module only when a window opens or a picture is to be decoded.
#pragma once

#include <memory>

#include "platform/Backend.h"
#include "platform/PictureCodec.h"

class WindowModule {
  public:
    static constexpr const char* kFile = "puzzleduo-window.so";
    static constexpr const char* kFactory = "PuzzleDuoWindowModule";
    using Factory = WindowModule* (*)();

    virtual ~WindowModule() = default;
    virtual std::unique_ptr<Backend> MakeBackend() = 0;
    virtual std::unique_ptr<PictureCodec> MakePictureCodec() = 0;
};
