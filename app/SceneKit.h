// Small builders for interface objects, so scene code reads like a scene file.
#pragma once

#include <functional>
#include <string>

#include "platform/Math.h"

class Engine;
class SceneObject;
class UIText;

namespace kit {

// Draw orders: board below, in-game bar, panels over the board, their controls on top.
constexpr int kBoardOrder = 0;
constexpr int kBarOrder = 100;
constexpr int kPanelOrder = 200;

// The light look. Buttons, quiet or not, carry white labels and icons and stand out from the
// page and the cards; muted text (labels, hints) still reads at 4.5 to 1.
struct Palette {
    Color text{0.16f, 0.17f, 0.22f, 1};
    Color button{0.16f, 0.42f, 0.82f, 1};
    Color buttonText{1, 1, 1, 1};
    Color quiet{0.36f, 0.40f, 0.49f, 1};
    Color panel{0.98f, 0.97f, 0.95f, 1};
    Color muted{0.33f, 0.36f, 0.44f, 1};
    Color dim{0, 0, 0, 0.55f};
};
extern const Palette kPalette;

SceneObject& Object(SceneObject& parent, const std::string& name, Vec2 position = {});
UIText& Text(SceneObject& parent, const std::string& name, const std::string& text, Vec2 position,
             float size, bool bold = false, int order = kPanelOrder + 2);
// A rounded button with a label, a click sound and a click action.
SceneObject& ButtonWithLabel(SceneObject& parent, const std::string& name, const std::string& label,
                             Vec2 position, Vec2 size, std::function<void()> onClick,
                             int order = kPanelOrder + 1, Color color = kPalette.button,
                             Color labelColor = kPalette.buttonText);
// The same with an icon (a sprite of the renderer's, "icon-...") before the label, or alone
// when the label is empty.
SceneObject& ButtonWithIcon(SceneObject& parent, const std::string& name, const std::string& icon,
                            const std::string& label, Vec2 position, Vec2 size,
                            std::function<void()> onClick, int order = kPanelOrder + 1,
                            Color color = kPalette.button);
// A hidden panel: a dimmed full-screen backdrop that takes the pointer, and a card.
SceneObject& Panel(SceneObject& parent, const std::string& name, Vec2 cardSize);

}  // namespace kit
