// The desktop's fonts, as fontconfig picks them for the app's patterns.
#include <fontconfig/fontconfig.h>

#include "platform/sdl/FontFiles.h"

namespace {

// The file fontconfig picks for a pattern such as "DejaVu Sans:bold"; empty when none.
std::string FindFontFile(FcConfig* config, const char* pattern) {
    FcPattern* wanted = config ? FcNameParse(reinterpret_cast<const FcChar8*>(pattern)) : nullptr;
    if (!wanted) return {};
    FcConfigSubstitute(config, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    std::string file;
    FcResult result;
    if (FcPattern* match = FcFontMatch(config, wanted, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(wanted);
    return file;
}

}  // namespace

FontFiles FindFontFiles() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    FontFiles files{FindFontFile(config, "DejaVu Sans"), FindFontFile(config, "DejaVu Sans:bold")};
    if (config) FcConfigDestroy(config);
    return files;
}
