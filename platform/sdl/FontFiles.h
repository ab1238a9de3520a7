// Where the app's font is found: through fontconfig on a desktop, packed into the page in a
// browser. Each build links the one way its platform has.
#pragma once

#include <string>

struct FontFiles {
    std::string regular, bold;  // empty where the face is not found
};

FontFiles FindFontFiles();
