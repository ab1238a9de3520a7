// Interface objects are plain scene objects with drawables and controls.
#include "app/SceneKit.h"

#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"
#include "shell/PlaySoundOnClick.h"

namespace kit {

const Palette kPalette;

// The position is relative to the parent, so moving a parent carries along everything built under
// it.
SceneObject& Object(SceneObject& parent, const std::string& name, Vec2 position) {
    SceneObject& o = parent.AddChild(name);
    o.localPosition = {position.x, position.y, 0};
    return o;
}

UIText& Text(SceneObject& parent, const std::string& name, const std::string& text, Vec2 position,
             float size, bool bold, int order) {
    auto& t = Object(parent, name, position).Add<UIText>();
    t.text = text;
    t.size = size;
    t.bold = bold;
    t.order = order;
    t.color = kPalette.text;
    return t;
}

// Image, control and label share one object, so hiding or moving it affects all three. The control
// has the same order as the image, and the label is one above so that it is drawn over it.
SceneObject& ButtonWithLabel(SceneObject& parent, const std::string& name, const std::string& label,
                             Vec2 position, Vec2 size, std::function<void()> onClick, int order,
                             Color color, Color labelColor) {
    SceneObject& o = Object(parent, name, position);
    auto& image = o.Add<UIImage>();
    image.sprite.name = "panel";
    image.size = size;
    image.color = color;
    image.order = order;
    auto& button = o.Add<Button>();
    button.size = size;
    button.order = order;
    button.AddListener(std::move(onClick));
    o.Add<PlaySoundOnClick>().soundClip = {"click"};
    auto& text = o.Add<UIText>();
    text.text = label;
    // The label shrinks with low buttons and stops growing at a height of 0.8: a height of 0.7
    // gives 0.315, a height of 1 gives the cap of 0.36.
    text.size = std::min(0.36f, size.y * 0.45f);
    text.bold = true;
    text.color = labelColor;
    text.order = order + 1;
    return o;
}

// Builds the labelled button first, then adds the icon as a child, so the icon moves and hides
// with the button.
SceneObject& ButtonWithIcon(SceneObject& parent, const std::string& name, const std::string& icon,
                            const std::string& label, Vec2 position, Vec2 size,
                            std::function<void()> onClick, int order, Color color) {
    SceneObject& o = ButtonWithLabel(parent, name, label, position, size, std::move(onClick), order,
                                     color, kPalette.buttonText);
    // The label stays on the button itself, centred; the icon takes the left end.
    bool alone = label.empty();
    float side = size.y * (alone ? 0.55f : 0.48f);
    // Replaces the size ButtonWithLabel chose from the height: here the width decides, as the icon
    // takes part of it. The text component is there even for an empty label.
    if (!alone) o.Get<UIText>()->size = size.x < 2.8f ? 0.28f : 0.32f;
    // Leaves a gap of 0.08 between the button's left edge and the icon. For a labelled button of 3
    // by 0.8 the side is 0.384 and the centre is at -1.5 + 0.192 + 0.08 = -1.228.
    SceneObject& mark =
        Object(o, name + "Icon", {alone ? 0 : -size.x / 2 + side * 0.5f + 0.08f, 0});
    auto& image = mark.Add<UIImage>();
    image.sprite.name = icon;
    image.size = {side, side};
    image.color = kPalette.buttonText;
    image.order = order + 1;
    return o;
}

SceneObject& Panel(SceneObject& parent, const std::string& name, Vec2 cardSize) {
    SceneObject& panel = Object(parent, name);
    auto& dim = panel.Add<UIImage>();
    dim.size = {40, 40};
    dim.color = kPalette.dim;
    dim.order = kPanelOrder;
    // Keeps taps from reaching what lies under the panel; the panel's own controls need a higher
    // order than this backdrop.
    dim.blocksPointer = true;
    auto& card = Object(panel, "Card").Add<UIImage>();
    card.sprite.name = "panel";
    card.size = cardSize;
    card.color = kPalette.panel;
    card.order = kPanelOrder;
    // Returned hidden, so the caller can add the contents before the panel is first shown.
    panel.SetActive(false);
    return panel;
}

}  // namespace kit
