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

}  // namespace

bool SdlStillLayer::Plan(uint64_t view, SDL_Point size, const std::vector<SdlPart>& parts,
                         std::vector<bool>& inLayer) {
    // The layer holds while each part in it comes again unchanged, in the same order, with
    // nothing drawn directly before it over its pixels.
    inLayer.assign(parts.size(), false);
    std::vector<SDL_Rect> direct;
    size_t next = 0;
    if (view == view_) {
        for (size_t i = 0; i < parts.size(); ++i) {
            if (next < layer_.size() && parts[i].look == layer_[next].look &&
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
        const SdlPart& part = parts[i];
        if (std::binary_search(previous_.begin(), previous_.end(), part.look) &&
            !TouchesAny(part.box, direct)) {
            still[i] = true;
            if (!inLayer[i]) gain += static_cast<int64_t>(part.box.w) * part.box.h;
        } else {
            direct.push_back(part.box);
        }
    }
    previous_.clear();
    for (const SdlPart& part : parts)
        previous_.push_back(part.look);
    std::sort(previous_.begin(), previous_.end());

    if (holds && gain <= kRedrawShare * size.x * size.y) return false;
    std::vector<SdlPart> layer;
    std::vector<size_t> members;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!still[i]) continue;
        layer.push_back(parts[i]);
        members.push_back(i);
    }
    // The layer's pixels change only under the parts that leave it or join it, unless the parts
    // that stay are drawn in another order or all of it moved: then it is drawn whole.
    damage_.clear();
    if (!FindChanges(layer_, layer, damage_) || stale_ || view != view_)
        damage_ = {SDL_Rect{0, 0, size.x, size.y}};

    view_ = view;
    layer_ = std::move(layer);
    members_ = std::move(members);
    boxes_.clear();
    for (const SdlPart& part : layer_)
        if (!SDL_RectEmpty(&part.box)) boxes_.push_back(part.box);
    JoinTouching(boxes_);
    inLayer = still;
    // An empty layer is not drawn, so what its texture holds is no longer known.
    stale_ = stale_ || layer_.empty();
    return !layer_.empty();
}

bool SdlStillLayer::Update(SDL_Renderer* renderer, SDL_Point size, SDL_Color back,
                           const std::function<void(size_t)>& draw) {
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
        damage_ = {SDL_Rect{0, 0, size.x, size.y}};
        if (texture_) {
            // Copied pixel for pixel over what is on the window.
            SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
        }
    }
    if (!texture_ || SDL_SetRenderTarget(renderer, texture_.get()) != 0) {
        layer_.clear();
        boxes_.clear();
        stale_ = true;
        return false;
    }
    // Parts are drawn whole, never clipped (a clipped scaled copy samples differently in the
    // software renderer), so the damage grows until each part lies inside it or off it.
    std::vector<bool> redrawn(members_.size(), false);
    for (bool grown = true; grown;) {
        grown = false;
        JoinTouching(damage_);
        for (size_t k = 0; k < members_.size(); ++k) {
            if (redrawn[k] || !TouchesAny(layer_[k].box, damage_)) continue;
            redrawn[k] = true;
            damage_.push_back(layer_[k].box);
            grown = true;
        }
    }
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer, &blend);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, back.r, back.g, back.b, back.a);
    for (const SDL_Rect& box : damage_)
        SDL_RenderFillRect(renderer, &box);
    SDL_SetRenderDrawBlendMode(renderer, blend);
    for (size_t k = 0; k < members_.size(); ++k)
        if (redrawn[k]) draw(members_[k]);
    SDL_SetRenderTarget(renderer, nullptr);
    stale_ = false;
    return true;
}

void SdlStillLayer::Copy(SDL_Renderer* renderer) const {
    if (layer_.empty() || !texture_) return;
    for (const SDL_Rect& box : boxes_)
        SDL_RenderCopy(renderer, texture_.get(), &box, &box);
}

bool SdlStillLayer::CopyBox(SDL_Renderer* renderer, const SDL_Rect& box) const {
    // The texture holds the background wherever no part of the layer is: it is filled with it
    // where it is drawn again, and drawn whole when the background or the window changes.
    if (layer_.empty() || !texture_) return false;
    SDL_RenderCopy(renderer, texture_.get(), &box, &box);
    return true;
}
