// Drawable components: the backend draws them in (order, hierarchy) order; the rules never see
// them.
#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Picture.h"

enum class DrawMode { Simple, Sliced };

// A world sprite: drawn size in world units, centred on the object, scaled by it.
class SpriteRenderer : public Behaviour {
  public:
    Sprite sprite;
    Color color;
    Vec2 spriteSize{1, 1};  // natural size of the sprite in world units
    Vec2 size{1, 1};        // drawn size in world units
    DrawMode drawMode = DrawMode::Simple;
    int order = 0;
};

// Text drawn in the world; `size` is the line height in world units.
class TextMesh : public Behaviour {
  public:
    std::string text;
    Color color{0, 0, 0, 1};
    float size = 0.4f;
    bool bold = false;
    int order = 0;
};

// A text of the interface layer; dumps list every shown one by object name.
class UIText : public Behaviour {
  public:
    std::string text;
    Color color{0, 0, 0, 1};
    float size = 0.4f;
    bool bold = false;
    int order = 100;
};

// An image of the interface layer. A blocking image swallows the pointer (panel backdrops).
class UIImage : public Behaviour {
  public:
    Sprite sprite;
    Color color;
    Vec2 size{1, 1};
    int order = 100;
    bool blocksPointer = false;
};

// A picture shown as it is, such as a downloaded icon.
class RawImage : public Behaviour {
  public:
    std::shared_ptr<const Picture> texture;
    Color color;
    Vec2 size{1, 1};
    int order = 100;
};
