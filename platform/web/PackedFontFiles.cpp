// The browser's fonts: the faces packed into the page's data, trimmed to the characters the
// app's texts use.
#include "platform/sdl/FontFiles.h"

FontFiles FindFontFiles() {
    return {"/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf"};
}
