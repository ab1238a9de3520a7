// Draws the active scene tree through the main camera: sprites, images, texts and bursts.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.h"
#include "platform/Picture.h"
#include "platform/sdl/FontFiles.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlParts.h"
#include "platform/sdl/SdlPictures.h"
#include "platform/sdl/SdlShapes.h"
#include "platform/sdl/SdlStillLayer.h"

class Camera;
class Engine;
class Log;
class ParticleBurst;
class RawImage;
class SceneObject;
class SpriteRenderer;
class TextMesh;
class UIImage;
class UIText;

class SdlRenderer {
  public:
    // The fonts are looked up here unless the caller looked them up already.
    SdlRenderer(SDL_Renderer* renderer, Log& log, const FontFiles& fonts = FindFontFiles());
    // Gathers what the frame shows; true when that differs from the picture drawn last, so an
    // unchanged window need not be drawn again.
    bool Collect(const Engine& engine);
    // Draws what Collect gathered, without presenting it, and returns where its pixels may differ
    // from the previous Draw's. What did not change since the previous Draw comes from the still
    // layer, drawn once. With `onLastFrame`, the target still holds the previous Draw's picture,
    // and only where it changed is drawn again.
    const std::vector<SDL_Rect>& Draw(bool onLastFrame = false);
    // True while something on screen moves by itself (a particle burst or an appearing pop), so
    // the loop must not sleep.
    bool moving() const { return moving_; }
    // What the last Draw drew, in drawing order: per item its object's name, kind, rectangle
    // in window pixels (x, y from the top left, w, h), colour, and its text or sprite name.
    // Saved beside a screenshot, so a test knows where each thing is without guessing.
    nlohmann::json drawn() const;
    // Window pixels per world unit in the last Draw.
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // How many of the things the last Draw drew were copied from the still layer.
    size_t stillParts() const { return stillParts_; }

  private:
    // The "Appear" pop of the subtrees around a drawable: world point p goes to offset + p * scale.
    struct Pop {
        Vec2 offset;
        float scale = 1;
        Vec2 Apply(Vec2 p) const { return offset + p * scale; }
    };
    using Drawable = std::variant<const SpriteRenderer*, const UIImage*, const RawImage*,
                                  const UIText*, const TextMesh*, const ParticleBurst*>;
    struct Item {
        int order;
        Drawable drawable;
        Pop pop;
        uint64_t look = 0;  // fingerprint of everything that decides its pixels
    };
    struct Drawn {
        std::string name;
        const char* kind;
        SDL_FRect rect;
        Color color;
        std::string what;
        bool button;
    };
    // What one frame draws with: the camera and its scale in pixels per world unit.
    struct View {
        const Camera& camera;
        float screenHeight;
        float pixelsPerUnit;
    };

    void Collect(const SceneObject& object, Pop pop, double now);
    SDL_FRect Rect(const View& view, const SceneObject& object, Vec2 size, Pop pop) const;
    // Records the item for drawn() and returns the window pixels it may touch.
    SDL_FRect Place(const View& view, const SpriteRenderer& sprite, Pop pop);
    SDL_FRect Place(const View& view, const UIImage& image, Pop pop);
    SDL_FRect Place(const View& view, const RawImage& image, Pop pop);
    SDL_FRect Place(const View& view, const UIText& text, Pop pop);
    SDL_FRect Place(const View& view, const TextMesh& text, Pop pop);
    SDL_FRect Place(const View& view, const ParticleBurst& burst, Pop pop);
    // Every item not in the still layer, or only those that may touch `box`.
    void DrawOver(const View& view, const SDL_Rect* box);
    void DrawItem(const View& view, const Item& item);
    void DrawOne(const View& view, const SpriteRenderer& sprite, Pop pop);
    void DrawOne(const View& view, const UIImage& image, Pop pop);
    void DrawOne(const View& view, const RawImage& image, Pop pop);
    void DrawOne(const View& view, const UIText& text, Pop pop);
    void DrawOne(const View& view, const TextMesh& text, Pop pop);
    void DrawOne(const View& view, const ParticleBurst& burst, Pop pop);
    // `sliceSide`: the pixels a shape's whole side stands for when 9-sliced; 0 stretches it.
    void DrawSprite(const Sprite& sprite, const SDL_FRect& rect, Color color, float sliceSide);
    void DrawPlain(const SDL_FRect& rect, Color color);
    // `from`: the part of the texture drawn; null for all of it.
    void DrawTexture(SDL_Texture* texture, const SDL_FRect& rect, Color color,
                     const SDL_Rect* from = nullptr);
    // 9-slice: the corners keep `corner` pixels whatever the size.
    void DrawSliced(const SdlShapes::Level& level, const SDL_FRect& rect, float corner,
                    Color color);
    // Where a text goes; false when it cannot be drawn.
    bool TextRect(const View& view, const SceneObject& object, const std::string& text, float size,
                  bool bold, Pop pop, SdlFonts::Text& rendered, SDL_FRect& rect);
    SDL_FRect PlaceText(const View& view, const SceneObject& object, const std::string& text,
                        float size, bool bold, Color color, Pop pop);
    void DrawText(const View& view, const SceneObject& object, const std::string& text, float size,
                  bool bold, Color color, Pop pop);

    void Record(const char* kind, const SceneObject& object, const SDL_FRect& rect, Color color,
                const std::string& what);

    SDL_Renderer* renderer_;
    std::vector<Drawn> drawnItems_;
    float pixelsPerUnit_ = 0;
    SdlShapes shapes_;
    SdlPictures pictures_;
    SdlFonts fonts_;
    std::vector<Item> items_;  // kept between frames to reuse the storage
    std::vector<SdlPart> parts_;
    std::vector<SdlPart> drawnParts_;        // of the previous Draw
    std::vector<uint64_t> drawnLayerLooks_;  // of those it copied from the still layer, sorted
    uint64_t drawnView_ = 0;                 // and its view, with the window size
    std::vector<SDL_Rect> changed_;
    std::vector<bool> inLayer_;
    SdlStillLayer still_;
    size_t stillParts_ = 0;
    const Camera* camera_ = nullptr;
    float screenHeight_ = 0;
    uint64_t view_ = 0;         // of the screen and the camera, which every item's pixels follow
    uint64_t fingerprint_ = 0;  // of everything that decides the picture Collect gathered
    uint64_t drawn_ = 0;        // the fingerprint of the picture drawn last
    bool moving_ = false;
};
