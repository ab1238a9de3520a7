// The still layer.
// A part may be copied from the layer, under everything drawn directly, only when no part that
// comes before it in drawing order and is drawn directly touches its pixels: then every pixel
// sees the same blends in the same order as when the whole frame is drawn part by part.
#include "platform/sdl/SdlStillLayer.h"

#include <algorithm>

namespace {

// Still parts left out of the layer that are worth drawing it again for, as a share of the
// window: parts that stop moving join the layer when there is enough of them, and not one by one.
constexpr double kRedrawShare = 0.125;

bool TouchesAny(const SDL_Rect& box, const std::vector<SDL_Rect>& boxes) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const SDL_Rect& other) { return SDL_HasIntersection(&box, &other); });
}

}  // namespace

bool SdlStillLayer::Plan(uint64_t view, SDL_Point size, const std::vector<Part>& parts,
                         std::vector<bool>& inLayer) {
    // The layer holds while each part in it comes again unchanged, in the same order, with
    // nothing drawn directly before it over its pixels.
    inLayer.assign(parts.size(), false);
    std::vector<SDL_Rect> direct;
    size_t next = 0;
    if (view == view_) {
        for (size_t i = 0; i < parts.size(); ++i) {
            if (next < layer_.size() && parts[i].look == layer_[next] &&
                !TouchesAny(parts[i].box, direct)) {
                inLayer[i] = true;
                ++next;
            } else {
                direct.push_back(parts[i].box);
            }
        }
    }
    bool holds = view == view_ && next == layer_.size();

    // What a layer drawn now would hold: the parts unchanged since the previous frame.
    std::vector<bool> still(parts.size(), false);
    direct.clear();
    int64_t gain = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        if (std::binary_search(previous_.begin(), previous_.end(), part.look) &&
            !TouchesAny(part.box, direct)) {
            still[i] = true;
            if (!inLayer[i]) gain += static_cast<int64_t>(part.box.w) * part.box.h;
        } else {
            direct.push_back(part.box);
        }
    }
    previous_.clear();
    for (const Part& part : parts)
        previous_.push_back(part.look);
    std::sort(previous_.begin(), previous_.end());

    if (holds && gain <= kRedrawShare * size.x * size.y) return false;
    view_ = view;
    layer_.clear();
    box_ = {0, 0, 0, 0};
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!still[i]) continue;
        layer_.push_back(parts[i].look);
        SDL_UnionRect(&box_, &parts[i].box, &box_);
    }
    inLayer = still;
    return !layer_.empty();
}

bool SdlStillLayer::Begin(SDL_Renderer* renderer, SDL_Point size, SDL_Color back) {
    if (!texture_ || size.x != size_.x || size.y != size_.y) {
        // In the window's own format: the software renderer's blends round differently for
        // different formats.
        SDL_Window* window = SDL_RenderGetWindow(renderer);
        Uint32 format = window ? SDL_GetWindowPixelFormat(window) : 0;
        if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
        texture_.reset(
            SDL_RenderTargetSupported(renderer)
                ? SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, size.x, size.y)
                : nullptr);
        size_ = size;
        if (texture_) {
            // Copied pixel for pixel over what is on the window.
            SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
        }
    }
    if (!texture_ || SDL_SetRenderTarget(renderer, texture_.get()) != 0) {
        Empty();
        return false;
    }
    SDL_SetRenderDrawColor(renderer, back.r, back.g, back.b, back.a);
    SDL_RenderClear(renderer);
    return true;
}

void SdlStillLayer::End(SDL_Renderer* renderer) {
    SDL_SetRenderTarget(renderer, nullptr);
}

void SdlStillLayer::Copy(SDL_Renderer* renderer) const {
    if (layer_.empty() || !texture_) return;
    SDL_RenderCopy(renderer, texture_.get(), &box_, &box_);
}

void SdlStillLayer::Empty() {
    layer_.clear();
    box_ = {0, 0, 0, 0};
}
