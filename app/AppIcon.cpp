// The icon's scene: drawn by the same renderer as the games, so it wears the games' own shapes.
#include "app/AppIcon.h"

#include <string>

#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"

namespace {

const Color kBase{0.16f, 0.18f, 0.27f, 1};
const Color kEmpty{0.46f, 0.51f, 0.62f, 0.35f};
// A block-puzzle L in the games' coral, and a 2048 tile in their amber.
const Color kPiece{0.91f, 0.33f, 0.35f, 1};
const Color kTile{0.96f, 0.74f, 0.52f, 1};
const Color kTileText{0.16f, 0.17f, 0.22f, 1};

constexpr float kCell = 0.5f;
constexpr float kStep = 0.56f;

SpriteRenderer& Shape(Engine& engine, const std::string& name, const char* sprite, Vec2 at,
                      float side, Color color, int order) {
    SceneObject& o = engine.CreateObject(name);
    o.localPosition = {at.x, at.y, 0};
    auto& s = o.Add<SpriteRenderer>();
    s.sprite.name = sprite;
    s.size = {side, side};
    s.color = color;
    s.order = order;
    return s;
}

}  // namespace

void BuildAppIcon(Engine& engine) {
    auto& camera = engine.CreateObject("Main Camera").Add<Camera>();
    camera.orthographicSize = 1;
    camera.backgroundColor = {0, 0, 0, 0};
    Shape(engine, "Base", "panel", {0, 0}, 1.9f, kBase, 0);
    // Row 0 at the top: the L fills the left column and the bottom left; the tile sits top right.
    const char* rows[] = {"L.T", "L..", "LL."};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            char kind = rows[r][c];
            Color color = kind == 'L' ? kPiece : kind == 'T' ? kTile : kEmpty;
            Vec2 at{(c - 1) * kStep, (1 - r) * kStep};
            std::string name = "C_" + std::to_string(r) + "_" + std::to_string(c);
            Shape(engine, name, "cell", at, kCell, color, 1);
            if (kind != 'T') continue;
            auto& text = engine.CreateObject("TileText").Add<TextMesh>();
            text.object().localPosition = {at.x, at.y, 0};
            text.text = "2";
            text.bold = true;
            text.size = 0.42f;
            text.color = kTileText;
            text.order = 2;
        }
}
