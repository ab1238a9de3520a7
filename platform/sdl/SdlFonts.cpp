// Text rendering with SDL_ttf, in the font the platform provides.
// Colour is applied when drawing (texture modulation), so a fading or recoloured text reuses
// its texture; the cache key is the text, its pixel size and its weight. A text not asked for in
// the last kRecentUses renders is off the screen: every frame draws far fewer texts than that.
// Dropping it keeps a changing score from filling the cache with texts that never come back.
#include "platform/sdl/SdlFonts.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/sdl/FontFiles.h"

namespace {

constexpr size_t kCacheSize = 256;
constexpr uint64_t kRecentUses = 1024;
constexpr int kReferencePoints = 64;
constexpr int kMaxLineHeight = 512;  // a runaway scale must not ask for a giant surface

int PowerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

}  // namespace

SdlFonts::SdlFonts(SDL_Renderer* renderer, Log& log, const FontFiles& files)
    : renderer_(renderer), ttfReady_(TTF_Init() == 0) {
    if (!ttfReady_) {
        log.Write(std::string("Fonts couldn't start, texts are not drawn: ") + TTF_GetError());
        return;
    }
    OpenFace(regular_, files.regular, "DejaVu Sans", log);
    OpenFace(bold_, files.bold, "DejaVu Sans:bold", log);
}

SdlFonts::~SdlFonts() {
    cache_.clear();
    regular_.font.reset();
    bold_.font.reset();
    if (ttfReady_) TTF_Quit();
}

void SdlFonts::OpenFace(Face& face, const std::string& file, const char* pattern, Log& log) {
    if (!file.empty()) face.font.reset(TTF_OpenFont(file.c_str(), kReferencePoints));
    if (!face.font) {
        log.Write(std::string("Font '") + pattern +
                  "' couldn't be opened, its texts are not drawn");
        return;
    }
    TTF_SetFontWrappedAlign(face.font.get(), TTF_WRAPPED_ALIGN_CENTER);
    face.heightPerPoint = static_cast<float>(TTF_FontHeight(face.font.get())) / kReferencePoints;
}

SdlFonts::Text SdlFonts::Render(const std::string& text, int lineHeight, bool bold) {
    Face& face = bold ? bold_ : regular_;
    if (text.empty() || lineHeight < 1 || !face.font) return {nullptr, 0, 0};
    lineHeight = std::min(lineHeight, kMaxLineHeight);
    Key key{text, lineHeight, bold};
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUse = ++uses_;
        return {it->second.texture.get(), it->second.width, it->second.height};
    }
    int points = std::max(1, static_cast<int>(lineHeight / face.heightPerPoint + 0.5f));
    TTF_SetFontSize(face.font.get(), points);
    // Wrapping width 0 breaks lines at newlines only.
    SurfacePtr surface(
        TTF_RenderUTF8_Blended_Wrapped(face.font.get(), text.c_str(), {255, 255, 255, 255}, 0));
    if (!surface) return {nullptr, 0, 0};
    // In a texture of a power-of-two size, like every shape's: the software GL compiles a
    // drawing program for each kind of texture it meets, and one kind fewer saves most of what a
    // first start with a cold shader cache spends compiling (about 190 ms of 290 here).
    SurfacePtr padded(SDL_CreateRGBSurfaceWithFormat(0, PowerOfTwoAtLeast(surface->w),
                                                     PowerOfTwoAtLeast(surface->h), 32,
                                                     SDL_PIXELFORMAT_RGBA32));
    if (!padded) return {nullptr, 0, 0};
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(surface.get(), nullptr, padded.get(), nullptr);
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, padded.get()));
    if (!texture) return {nullptr, 0, 0};
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    std::erase_if(cache_,
                  [this](auto& entry) { return entry.second.lastUse + kRecentUses < uses_; });
    if (cache_.size() >= kCacheSize)
        cache_.erase(std::min_element(cache_.begin(), cache_.end(), [](auto& a, auto& b) {
            return a.second.lastUse < b.second.lastUse;
        }));
    Entry& entry = cache_[key];
    entry = {std::move(texture), surface->w, surface->h, ++uses_};
    return {entry.texture.get(), entry.width, entry.height};
}
