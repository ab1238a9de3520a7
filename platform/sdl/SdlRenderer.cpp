// Scene drawing.
// Drawing order: by `order`, then hierarchy order (scene roots, then the roots kept across
// scenes; a parent before its children), later on top. World y points up, SDL's y down.
// Each item's look is fingerprinted, so the still layer can tell what did not change.
#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <type_traits>

#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"

namespace {

// An appearing object grows from kPopFrom of its size to full size within kPopSeconds.
constexpr double kPopSeconds = 0.15;
constexpr float kPopFrom = 0.9f;
// Bursts have no order of their own: they fly over the world and under the interface layer.
constexpr int kBurstOrder = 99;

// Values outside 0 to 1 are clamped first, so 1.7 gives 255; 0.5 gives 127.5, which rounds to 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

// A fixed number in [0, 1) per particle index, so a burst looks the same every frame.
float Jitter(uint32_t n) {
    n = (n ^ 61) ^ (n >> 16);
    n *= 9;
    n ^= n >> 4;
    n *= 0x27d4eb2d;
    n ^= n >> 15;
    // The low 24 bits divided by 2^24 fit a float exactly, so the result cannot round up to 1.
    return static_cast<float>(n & 0xffffff) / 16777216.f;
}

// The window pixels a rectangle may touch, clipped to the window: a drawn rectangle covers the
// pixels whose centres it holds, and the software renderer cuts its corners to whole pixels.
SDL_Rect Box(const SDL_FRect& r, SDL_Point size) {
    // Rounding outwards keeps partly covered pixels: x 10.4 with width 3 ends at 13.4, so the box
    // runs from 10 to 14 and is 4 wide.
    float x0 = std::max(std::floor(r.x), 0.f), y0 = std::max(std::floor(r.y), 0.f);
    float x1 = std::min(std::ceil(r.x + r.w), static_cast<float>(size.x));
    float y1 = std::min(std::ceil(r.y + r.h), static_cast<float>(size.y));
    if (!(r.w > 0 && r.h > 0 && x0 < x1 && y0 < y1)) return {0, 0, 0, 0};  // also NaN
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
            static_cast<int>(y1 - y0)};
}

// FNV-1a over the values that decide the picture.
class Fingerprint {
  public:
    // Hashes the raw bytes, so a type given here should have no padding, whose contents are not
    // fixed. A pointer counts by its address and not by what it points to.
    template <class T>
    requires std::is_trivially_copyable_v<T>
    void Add(const T& value) { Bytes(&value, sizeof value); }
    void Add(const std::string& text) {
        // The length goes in first, so that "ab" followed by "c" does not feed the same bytes as
        // "a" followed by "bc".
        Add(text.size());
        Bytes(text.data(), text.size());
    }
    uint64_t value() const { return hash_; }

  private:
    void Bytes(const void* data, size_t size) {
        for (size_t i = 0; i < size; ++i)
            hash_ = (hash_ ^ static_cast<const unsigned char*>(data)[i]) * 0x100000001b3;
    }
    uint64_t hash_ = 0xcbf29ce484222325;
};

void AddPlace(Fingerprint& fp, const SceneObject& object) {
    fp.Add(object.position());
    fp.Add(object.lossyScale());
}

void AddLook(Fingerprint& fp, const SpriteRenderer& s) {
    AddPlace(fp, s.object());
    fp.Add(s.sprite.name);
    // The picture counts by its address, so changing its pixels in place does not change the look.
    fp.Add(s.sprite.picture.get());
    fp.Add(s.color);
    fp.Add(s.spriteSize);
    fp.Add(s.size);
    fp.Add(s.drawMode);
}

void AddLook(Fingerprint& fp, const UIImage& image) {
    AddPlace(fp, image.object());
    fp.Add(image.sprite.name);
    fp.Add(image.sprite.picture.get());
    fp.Add(image.color);
    fp.Add(image.size);
}

void AddLook(Fingerprint& fp, const RawImage& image) {
    AddPlace(fp, image.object());
    fp.Add(image.texture.get());
    fp.Add(image.color);
    fp.Add(image.size);
}

template <class T>
requires std::is_same_v<T, UIText> || std::is_same_v<T, TextMesh>
void AddLook(Fingerprint& fp, const T& text) {
    AddPlace(fp, text.object());
    fp.Add(text.text);
    fp.Add(text.color);
    fp.Add(text.size);
    fp.Add(text.bold);
}

void AddLook(Fingerprint& fp, const ParticleBurst& burst) {
    AddPlace(fp, burst.object());
    // The spread, fade and dot size of a burst all follow from its age, so a new age gives a new
    // look.
    fp.Add(burst.Age());
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Log& log, const FontFiles& fonts)
    : renderer_(renderer), shapes_(renderer), pictures_(renderer), fonts_(renderer, log, fonts) {}

// Gathers the items for the next Draw and tells whether they differ from what was last drawn. The
// items and the camera are held as plain pointers into the scene, so the scene must keep them
// alive until Draw has run.
bool SdlRenderer::Collect(const Engine& engine) {
    camera_ = engine.mainCamera();
    screenHeight_ = static_cast<float>(engine.screenHeight());
    items_.clear();
    moving_ = false;
    Fingerprint fp;
    fp.Add(engine.screenWidth());
    fp.Add(engine.screenHeight());
    if (camera_) {
        fp.Add(camera_->backgroundColor);
        fp.Add(camera_->orthographicSize);
        fp.Add(camera_->object().position());
        engine.ForEachRoot([&](SceneObject& root) { Collect(root, {}, engine.preciseTime()); });
        // The sort has to be stable: items of equal order stay in the hierarchy order in which
        // they were gathered.
        std::stable_sort(items_.begin(), items_.end(),
                         [](const Item& a, const Item& b) { return a.order < b.order; });
    }
    // Taken before the items are added, so it changes only with the screen size and the camera.
    // Draw uses it to tell whether two frames can be compared part by part.
    view_ = fp.value();
    for (Item& item : items_) {
        Fingerprint look;
        std::visit(
            [&](auto* drawable) {
                // The address keeps the looks of two identical objects apart. Otherwise they would
                // count as a repeat, and FindChanges would give up on the whole frame.
                look.Add(drawable);
                AddLook(look, *drawable);
            },
            item.drawable);
        look.Add(item.order);
        look.Add(item.pop);
        item.look = look.value();
        fp.Add(item.look);
    }
    fingerprint_ = fp.value();
    return fingerprint_ != drawn_;
}

// Needs a Collect before it and returns the window boxes it repainted. With onLastFrame set, the
// target must still hold the previous frame, because pixels outside those boxes are left as they
// are.
const std::vector<SDL_Rect>& SdlRenderer::Draw(bool onLastFrame) {
    drawn_ = fingerprint_;
    Color color = camera_ ? camera_->backgroundColor : Color{0, 0, 0, 1};
    SDL_Color back{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    pictures_.Prune();
    drawnItems_.clear();
    stillParts_ = 0;
    // One pixel stands in when SDL cannot tell the output size.
    SDL_Point size{1, 1};
    SDL_GetRendererOutputSize(renderer_, &size.x, &size.y);
    // The whole window counts as changed until the comparison below narrows it down.
    changed_ = {SDL_Rect{0, 0, size.x, size.y}};
    // Without a positive orthographicSize there is no scale to draw at, since it is the divisor
    // below. The window is just cleared, and the remembered parts are dropped so that the next
    // frame is not compared with an older one.
    if (!camera_ || camera_->orthographicSize <= 0) {
        SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, back.a);
        SDL_RenderClear(renderer_);
        drawnParts_.clear();
        drawnLayerLooks_.clear();
        drawnView_ = 0;
        return changed_;
    }
    // orthographicSize is half the visible height in world units: a screen 600 high with size 5
    // shows 10 units, at 60 pixels each.
    View view{*camera_, screenHeight_, screenHeight_ / (2 * camera_->orthographicSize)};
    pixelsPerUnit_ = view.pixelsPerUnit;
    parts_.clear();
    // Runs for every item, even one that is not repainted later, because Place also records what
    // drawn() reports. parts_[i] belongs to items_[i], and inLayer_ uses the same index.
    for (const Item& item : items_) {
        SDL_FRect rect = std::visit(
            [&](auto* drawable) { return Place(view, *drawable, item.pop); }, item.drawable);
        parts_.push_back({item.look, Box(rect, size)});
    }
    Fingerprint layerView;
    layerView.Add(view_);
    layerView.Add(size);
    // If the layer cannot be updated, no item counts as being in it, and DrawOver then draws them
    // all directly.
    if (still_.Plan(layerView.value(), size, parts_, inLayer_) &&
        !still_.Update(renderer_, size, back, [&](size_t i) { DrawItem(view, items_[i]); }))
        inLayer_.assign(items_.size(), false);

    std::vector<SDL_Rect> changed;
    // Repainting only parts needs the last frame in the target, the same camera and window size,
    // and parts that can be compared. If one of these fails, the boxes gathered here go unused.
    bool inPart =
        onLastFrame && layerView.value() == drawnView_ && FindChanges(drawnParts_, parts_, changed);
    // A part that joins or leaves the still layer is drawn the other way from now on, and the GL
    // rounds an edge on a pixel centre differently in the layer's texture than in the window.
    std::vector<uint64_t> layerLooks;
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (inLayer_[i]) layerLooks.push_back(parts_[i].look);
        bool wasInLayer =
            std::binary_search(drawnLayerLooks_.begin(), drawnLayerLooks_.end(), parts_[i].look);
        // A part new to the frame and to the layer adds its box a second time here; JoinTouching
        // merges the two.
        if (inLayer_[i] != wasInLayer && !SDL_RectEmpty(&parts_[i].box))
            changed.push_back(parts_[i].box);
    }
    stillParts_ = layerLooks.size();
    // Sorted for the binary search that the next Draw makes in this list.
    std::sort(layerLooks.begin(), layerLooks.end());
    drawnLayerLooks_ = std::move(layerLooks);
    drawnParts_ = parts_;
    drawnView_ = layerView.value();
    if (!inPart) {
        SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, back.a);
        SDL_RenderClear(renderer_);
        still_.Copy(renderer_);
        DrawOver(view, nullptr);
        return changed_;
    }
    // The list may be empty, for instance when the only part that changed lies outside the window.
    // Nothing is painted then.
    JoinTouching(changed);
    changed_ = std::move(changed);
    // Clipped to each changed box in turn: the GL draws the pixels inside as it draws them
    // unclipped.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer_, &blend);
    for (const SDL_Rect& box : changed_) {
        SDL_RenderSetClipRect(renderer_, &box);
        // Without a layer to copy, the box is filled with the background. SDL_RenderClear would
        // not do, as it ignores the clip rectangle and would wipe the whole window.
        if (!still_.CopyBox(renderer_, box)) {
            // Blending is off for the fill, so a background with alpha below 1 replaces the old
            // pixels and does not mix with them. The former mode is put back before items are
            // drawn.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, back.a);
            SDL_RenderFillRect(renderer_, &box);
            SDL_SetRenderDrawBlendMode(renderer_, blend);
        }
        DrawOver(view, &box);
    }
    // The clip would otherwise stay on the renderer and cut off later drawing.
    SDL_RenderSetClipRect(renderer_, nullptr);
    return changed_;
}

// A null box means the whole window. Within a box, unchanged items that reach into it are drawn
// again too, because its pixels have just been reset to the layer or the background.
void SdlRenderer::DrawOver(const View& view, const SDL_Rect* box) {
    for (size_t i = 0; i < items_.size(); ++i)
        if (!inLayer_[i] && (!box || SDL_HasIntersection(&parts_[i].box, box)))
            DrawItem(view, items_[i]);
}

void SdlRenderer::DrawItem(const View& view, const Item& item) {
    std::visit([&](auto* drawable) { DrawOne(view, *drawable, item.pop); }, item.drawable);
}

// Reports the last Draw in drawing order, with rectangles not clipped to the window. Bursts are
// missing, as is text that gave no texture, because neither is recorded.
nlohmann::json SdlRenderer::drawn() const {
    nlohmann::json items = nlohmann::json::array();
    for (const Drawn& d : drawnItems_)
        items.push_back({{"name", d.name},
                         {"kind", d.kind},
                         {"rect", {d.rect.x, d.rect.y, d.rect.w, d.rect.h}},
                         {"color", {d.color.r, d.color.g, d.color.b, d.color.a}},
                         {"what", d.what},
                         {"button", d.button}});
    return items;
}

// An inactive object hides its whole subtree. The pop is passed by value, so a change made here
// reaches the children but not the siblings.
void SdlRenderer::Collect(const SceneObject& object, Pop pop, double now) {
    if (!object.activeInHierarchy()) return;
    const auto* trigger = object.Get<AnimationTrigger>();
    if (trigger && trigger->lastTrigger() == "Appear" &&
        now - trigger->triggerTime() < kPopSeconds) {
        float t = static_cast<float>((now - trigger->triggerTime()) / kPopSeconds);
        // Eases out, fast at first and slow at the end: halfway, t is 0.5, the eased part is 1 -
        // 0.25 = 0.75, and the scale is 0.9 + 0.1 * 0.75 = 0.975.
        float s = kPopFrom + (1 - kPopFrom) * (1 - (1 - t) * (1 - t));
        // Scale about the object's position, inside any pop around it.
        pop = {pop.offset + object.position().xy() * ((1 - s) * pop.scale), pop.scale * s};
        moving_ = true;
    }
    // An object may add several items, one for each behaviour that draws, in the order of its
    // behaviours.
    for (const auto& owned : object.behaviours()) {
        const Behaviour* b = owned.get();
        if (auto* sprite = dynamic_cast<const SpriteRenderer*>(b)) {
            items_.push_back({sprite->order, sprite, pop});
        } else if (auto* image = dynamic_cast<const UIImage*>(b)) {
            items_.push_back({image->order, image, pop});
        } else if (auto* raw = dynamic_cast<const RawImage*>(b)) {
            items_.push_back({raw->order, raw, pop});
        } else if (auto* ui = dynamic_cast<const UIText*>(b)) {
            items_.push_back({ui->order, ui, pop});
        } else if (auto* mesh = dynamic_cast<const TextMesh*>(b)) {
            items_.push_back({mesh->order, mesh, pop});
        } else if (auto* burst = dynamic_cast<const ParticleBurst*>(b); burst && burst->IsAlive()) {
            items_.push_back({kBurstOrder, burst, pop});
            moving_ = true;
        }
    }
    // Children come after the object's own items, so with equal order they are drawn on top of it.
    for (const auto& child : object.children())
        Collect(*child, pop, now);
}

// The object's position is the centre, and a mirrored (negative) scale still gives a positive
// size. A size of 2 by 1 at scale 1.5 and 60 pixels per unit is 180 by 90; centred at 400, 300 on
// a screen 600 high, it starts at 310, 255.
SDL_FRect SdlRenderer::Rect(const View& view, const SceneObject& object, Vec2 size, Pop pop) const {
    Vec3 scale = object.lossyScale();
    float k = view.pixelsPerUnit * pop.scale;
    float w = std::abs(size.x * scale.x) * k, h = std::abs(size.y * scale.y) * k;
    Vec2 c = view.camera.WorldToScreen(pop.Apply(object.position().xy()));
    return {c.x - w / 2, view.screenHeight - c.y - h / 2, w, h};
}

void SdlRenderer::Record(const char* kind, const SceneObject& object, const SDL_FRect& rect,
                         Color color, const std::string& what) {
    drawnItems_.push_back({object.name, kind, rect, color, what, object.Get<Button>() != nullptr});
}

// Each Place must give the rectangle that the matching DrawOne covers. The boxes made from it
// decide what is repainted, so a smaller one would leave old pixels behind.
SDL_FRect SdlRenderer::Place(const View& view, const SpriteRenderer& s, Pop pop) {
    SDL_FRect rect = Rect(view, s.object(), s.size, pop);
    Record("sprite", s.object(), rect, s.color, s.sprite.name);
    return rect;
}

SDL_FRect SdlRenderer::Place(const View& view, const UIImage& image, Pop pop) {
    SDL_FRect rect = Rect(view, image.object(), image.size, pop);
    Record("image", image.object(), rect, image.color, image.sprite.name);
    return rect;
}

SDL_FRect SdlRenderer::Place(const View& view, const RawImage& image, Pop pop) {
    SDL_FRect rect = Rect(view, image.object(), image.size, pop);
    Record("picture", image.object(), rect, image.color, "");
    return rect;
}

SDL_FRect SdlRenderer::Place(const View& view, const UIText& text, Pop pop) {
    return PlaceText(view, text.object(), text.text, text.size, text.bold, text.color, pop);
}

SDL_FRect SdlRenderer::Place(const View& view, const TextMesh& text, Pop pop) {
    return PlaceText(view, text.object(), text.text, text.size, text.bold, text.color, pop);
}

// The size of a text is known only once it is rendered, so this goes through TextRect just as
// DrawText does. Text without a texture gives an empty rectangle, which touches no pixel.
SDL_FRect SdlRenderer::PlaceText(const View& view, const SceneObject& object,
                                 const std::string& text, float size, bool bold, Color color,
                                 Pop pop) {
    SdlFonts::Text rendered;
    SDL_FRect rect{0, 0, 0, 0};
    if (!TextRect(view, object, text, size, bold, pop, rendered, rect)) return rect;
    Record(bold ? "bold text" : "text", object, rect, color, text);
    return rect;
}

SDL_FRect SdlRenderer::Place(const View& view, const ParticleBurst& burst, Pop pop) {
    // Every particle stays within its travel of the origin.
    float age = burst.Age(), t = std::clamp(age / burst.duration, 0.f, 1.f);
    float scale = std::abs(burst.object().lossyScale().x);
    float side = std::abs(burst.particleSize * scale * (1 - 0.5f * t)) * view.pixelsPerUnit;
    float travel = std::abs(burst.speed * scale * age * (1 - 0.5f * t)) * view.pixelsPerUnit;
    // Half a dot is added because travel reaches only to a dot's centre. The pop scales both
    // distances from the origin.
    float reach = (travel + side / 2) * pop.scale;
    Vec2 c = view.camera.WorldToScreen(pop.Apply(burst.object().position().xy()));
    return {c.x - reach, view.screenHeight - c.y - reach, 2 * reach, 2 * reach};
}

void SdlRenderer::DrawOne(const View& view, const SpriteRenderer& s, Pop pop) {
    float sliceSide = 0;
    if (s.drawMode == DrawMode::Sliced) {
        // The corner belongs to the sprite's natural size: it scales with the object, not with
        // the drawn size.
        Vec3 scale = s.object().lossyScale();
        // A sprite 1 by 2 units at scale 1 and 60 pixels per unit gives 60, however large it is
        // drawn. In the other draw modes the side stays 0, which tells DrawSprite not to slice.
        sliceSide = std::min(s.spriteSize.x, s.spriteSize.y) *
                    std::min(std::abs(scale.x), std::abs(scale.y)) * view.pixelsPerUnit * pop.scale;
    }
    DrawSprite(s.sprite, Rect(view, s.object(), s.size, pop), s.color, sliceSide);
}

void SdlRenderer::DrawOne(const View& view, const UIImage& image, Pop pop) {
    // Interface images keep round corners when stretched: the radius follows the shorter side.
    SDL_FRect rect = Rect(view, image.object(), image.size, pop);
    DrawSprite(image.sprite, rect, image.color, std::min(rect.w, rect.h));
}

void SdlRenderer::DrawOne(const View& view, const RawImage& image, Pop pop) {
    SDL_FRect rect = Rect(view, image.object(), image.size, pop);
    // A missing picture shows as a plain rectangle, but one that cannot be made into a texture
    // draws nothing.
    if (!image.texture)
        DrawPlain(rect, image.color);
    else if (SDL_Texture* t = pictures_.Texture(image.texture))
        DrawTexture(t, rect, image.color);
}

void SdlRenderer::DrawOne(const View& view, const UIText& text, Pop pop) {
    DrawText(view, text.object(), text.text, text.size, text.bold, text.color, pop);
}

void SdlRenderer::DrawOne(const View& view, const TextMesh& text, Pop pop) {
    DrawText(view, text.object(), text.text, text.size, text.bold, text.color, pop);
}

// A picture comes first, then a shape known by the sprite's name, and a plain rectangle when there
// is neither.
void SdlRenderer::DrawSprite(const Sprite& sprite, const SDL_FRect& rect, Color color,
                             float sliceSide) {
    if (sprite.picture) {
        if (SDL_Texture* t = pictures_.Texture(sprite.picture)) DrawTexture(t, rect, color);
    } else if (SdlShapes::Shape* shape = shapes_.Find(sprite.name)) {
        // With a corner fraction of 0.25, a slice side of 80 gives a radius of 20 pixels. An
        // unsliced 100 by 60 rectangle goes by its longer side and gets 25.
        float corner =
            shape->cornerFraction * (sliceSide > 0 ? sliceSide : std::max(rect.w, rect.h));
        const SdlShapes::Level& level = shapes_.ForRadius(*shape, corner);
        if (!level.texture)
            DrawPlain(rect, color);
        else if (sliceSide > 0 && !shape->ink)
            DrawSliced(level, rect, corner, color);
        else
            DrawTexture(level.texture.get(), rect, color);
    } else {
        DrawPlain(rect, color);
    }
}

// A fully transparent draw leaves every pixel as it was, so it is skipped.
void SdlRenderer::DrawPlain(const SDL_FRect& rect, Color color) {
    // Tested after rounding to a byte, so a faint alpha such as 0.001 (0.255 of 255) is skipped
    // too.
    if (Byte(color.a) == 0) return;
    SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
    SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRenderer::DrawTexture(SDL_Texture* texture, const SDL_FRect& rect, Color color,
                              const SDL_Rect* from) {
    if (Byte(color.a) == 0) return;
    // The tint stays on the texture, and items can share one, so colour and alpha are both set
    // before each copy.
    SDL_SetTextureColorMod(texture, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(texture, Byte(color.a));
    SDL_RenderCopyF(renderer_, texture, from, &rect);
}

void SdlRenderer::DrawSliced(const SdlShapes::Level& level, const SDL_FRect& rect, float corner,
                             Color color) {
    if (Byte(color.a) == 0) return;
    // Limited to half of each side so that opposite corners cannot overlap: a corner of 20 on a
    // rectangle 30 wide becomes 15, and the middle column vanishes.
    corner = std::min({corner, rect.w / 2, rect.h / 2});
    SDL_Texture* texture = level.texture.get();
    SDL_SetTextureColorMod(texture, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(texture, Byte(color.a));
    // Four cuts each way make nine patches. The corners scale from level.radius to the wanted
    // corner, the edges stretch along one axis, and the middle fills the rest.
    const int src[4] = {0, level.radius, level.side - level.radius, level.side};
    const float xs[4] = {rect.x, rect.x + corner, rect.x + rect.w - corner, rect.x + rect.w};
    const float ys[4] = {rect.y, rect.y + corner, rect.y + rect.h - corner, rect.y + rect.h};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            SDL_Rect from{src[col], src[row], src[col + 1] - src[col], src[row + 1] - src[row]};
            SDL_FRect to{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // The middle patches have no size when the corners meet, and there is nothing to copy
            // for them.
            if (to.w > 0 && to.h > 0) SDL_RenderCopyF(renderer_, texture, &from, &to);
        }
}

// Shared by PlaceText and DrawText, so that the recorded rectangle and the drawn one agree. When
// it returns false, `rect` is left untouched.
bool SdlRenderer::TextRect(const View& view, const SceneObject& object, const std::string& text,
                           float size, bool bold, Pop pop, SdlFonts::Text& rendered,
                           SDL_FRect& rect) {
    // Rendered at the pixel size it has at rest, so it is crisp at every window size; a pop
    // only stretches that texture for a moment.
    auto lineHeight =
        static_cast<int>(std::lround(std::abs(size * object.lossyScale().y) * view.pixelsPerUnit));
    // The pop is left out of the line height: a size of 0.5 at scale 1 and 60 pixels per unit asks
    // for 30 pixels during the pop and after it.
    rendered = fonts_.Render(text, lineHeight, bold);
    if (!rendered.texture) return false;
    Vec2 c = view.camera.WorldToScreen(pop.Apply(object.position().xy()));
    float w = rendered.width * pop.scale, h = rendered.height * pop.scale;
    rect = {c.x - w / 2, view.screenHeight - c.y - h / 2, w, h};
    // At rest the text starts on a whole pixel, so its texels fall on window pixels and are not
    // smeared between two. During a pop it is stretched anyway, and rounding would make it jitter.
    if (pop.scale == 1) rect.x = std::round(rect.x), rect.y = std::round(rect.y);
    return true;
}

void SdlRenderer::DrawText(const View& view, const SceneObject& object, const std::string& text,
                           float size, bool bold, Color color, Pop pop) {
    SdlFonts::Text rendered;
    SDL_FRect rect;
    if (!TextRect(view, object, text, size, bold, pop, rendered, rect)) return;
    SDL_Rect from{0, 0, rendered.width, rendered.height};  // the text's corner of its texture
    DrawTexture(rendered.texture, rect, color, &from);
}

void SdlRenderer::DrawOne(const View& view, const ParticleBurst& burst, Pop pop) {
    const SceneObject& object = burst.object();
    float age = burst.Age(), t = std::clamp(age / burst.duration, 0.f, 1.f);
    float scale = std::abs(object.lossyScale().x);
    Color color = burst.startColor;
    // The burst fades evenly from its start colour's alpha to nothing at the end of its duration.
    color.a *= 1 - t;
    // The dots shrink to half their size by the end, when t is 1.
    float side = burst.particleSize * scale * (1 - 0.5f * t) * view.pixelsPerUnit * pop.scale;
    // Particles slow down as they fade out.
    float travel = burst.speed * scale * age * (1 - 0.5f * t);
    Vec2 origin = object.position().xy();
    SdlShapes::Shape* dot = shapes_.Find("circle");
    // Without a circle texture the particles are drawn as plain squares.
    SDL_Texture* dotTexture = dot ? shapes_.ForRadius(*dot, side / 2).texture.get() : nullptr;
    for (int i = 0; i < burst.count; ++i) {
        auto n = static_cast<uint32_t>(i);
        // Each particle gets its own equal slice of the circle and a fixed place within it, so
        // they spread all round without looking regular. With 8 particles, number 2 and a jitter
        // of 0.5, the angle is 2.5 / 8 of a turn, or 112.5 degrees.
        float angle = 2 * std::numbers::pi_v<float> * (i + Jitter(2 * n)) / burst.count;
        // Between 0.6 and 1 times the travel, so no dot leaves the box that Place works out from
        // the full travel. The odd index gives a jitter separate from the angle's.
        float distance = travel * (0.6f + 0.4f * Jitter(2 * n + 1));
        Vec2 p = origin + Vec2{std::cos(angle), std::sin(angle)} * distance;
        Vec2 s = view.camera.WorldToScreen(pop.Apply(p));
        SDL_FRect rect{s.x - side / 2, view.screenHeight - s.y - side / 2, side, side};
        if (dotTexture)
            DrawTexture(dotTexture, rect, color);
        else
            DrawPlain(rect, color);
    }
}
