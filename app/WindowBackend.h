// What the window's libraries give this build's platform: the backend that plays in a window
// (SDL on a desktop, the page's canvas in a browser) and picture decoding. A build that only
// runs headless has neither. Each build links one of the WindowBackend*.cpp files.
#pragma once

#include <memory>

#include "platform/Backend.h"
#include "platform/PictureCodec.h"

// Null when this build has no window.
std::unique_ptr<Backend> MakeWindowBackend();
// A codec that refuses every picture when this build has no window.
std::unique_ptr<PictureCodec> MakePictureCodec();
