// Scene data of the promotion views. The panel's `button` is its whole content, so a panel
// with nothing to show (empty catalogue, no picture yet) neither shows nor takes the pointer.
#include "app/PromotionViews.h"

#include "app/SceneKit.h"
#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"
#include "services/AppPromotionController.h"
#include "services/GetAppPromotion.h"
#include "services/LoadAppController.h"
#include "services/PanelPromotion.h"
#include "services/RemoteConfigController.h"
#include "shell/PanelOverlay.h"
#include "shell/PlaySoundOnClick.h"

using kit::kPalette;

namespace {

constexpr float kPanelDelaySeconds = 5;
constexpr int kPromotionOrder = kit::kPanelOrder + 20;  // over the shell's panels

// Tapping the object opens the record on display.
void OpensRecord(SceneObject& o, Vec2 size, int order, PromotionView& view) {
    auto& button = o.Add<Button>();
    button.size = size;
    button.order = order;
    button.AddListener([&view] { view.OnClick(); });
    o.Add<PlaySoundOnClick>().soundClip = {"click"};
}

RawImage& AddPicture(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, int order) {
    auto& picture = kit::Object(parent, name, at).Add<RawImage>();
    picture.size = size;
    picture.order = order;
    return picture;
}

void BuildButton(SceneObject& holder) {
    // Top right of the menu, above the title, clear of the banner at the bottom.
    holder.localPosition = {2.05f, 4.25f, 0};
    auto& view = holder.Add<AppPromotionController>();
    SceneObject& button = kit::Object(holder, "buttonAppPromotion");
    auto& card = button.Add<UIImage>();
    card.sprite.name = "panel";
    card.size = {1.1f, 1.1f};
    card.color = kPalette.panel;
    card.order = kit::kBarOrder;
    OpensRecord(button, card.size, kit::kBarOrder + 2, view);
    view.icon =
        &AddPicture(button, "iconAppPromotion", {0, 0.1f}, {0.75f, 0.75f}, kit::kBarOrder + 1);
    view.textName = &kit::Text(button, "textNameAppPromotion", "", {0, -0.42f}, 0.16f, false,
                               kit::kBarOrder + 1);
    view.button = &button;
    button.SetActive(false);
}

void BuildPanel(SceneObject& panel) {
    auto& view = panel.Add<PanelPromotion>();
    SceneObject& content = kit::Object(panel, "panelPromotionContent");
    content.Add<PanelOverlay>();  // only what is on screen holds the input
    auto& dim = content.Add<UIImage>();
    dim.size = {40, 40};
    dim.color = kPalette.dim;
    dim.order = kPromotionOrder;
    dim.blocksPointer = true;
    auto& card = kit::Object(content, "Card").Add<UIImage>();
    card.sprite.name = "panel";
    card.size = {5, 7.2f};
    card.color = kPalette.panel;
    card.order = kPromotionOrder;
    view.icon =
        &AddPicture(content, "imagePromotion", {0, 0.5f}, {4.4f, 4.4f}, kPromotionOrder + 1);
    OpensRecord(view.icon->object(), view.icon->size, kPromotionOrder + 1, view);
    view.textName =
        &kit::Text(content, "textNamePromotion", "", {0, -2.3f}, 0.4f, true, kPromotionOrder + 1);
    kit::ButtonWithLabel(
        content, "ButtonClosePromotion", "X", {2.05f, 3.15f}, {0.7f, 0.7f},
        [&view] { view.Close(); }, kPromotionOrder + 2, kPalette.quiet);
    view.button = &content;
    content.SetActive(false);
    panel.SetActive(false);
}

}  // namespace

void StartPromotion() {
    GetAppPromotion* catalogue = GetAppPromotion::Instance();
    catalogue->GetAppDataFromCache();
    catalogue->GetFromServer();
    RemoteConfigController::FetchData();
}

void AddPromotionViews(SceneObject& mainMenu, SceneObject& canvas) {
    // Built as templates, so no view starts before its fields are set, in a scene build or not.
    Engine& engine = canvas.engine();
    engine.Instantiate({"appPromotion", BuildButton}, &mainMenu);
    SceneObject& panel = engine.Instantiate({"panelPromotion", BuildPanel}, &canvas);
    engine.Instantiate({"loadAppController",
                        [&panel](SceneObject& o) {
                            auto& loader = o.Add<LoadAppController>();
                            loader.timeToShowAppPromotion = kPanelDelaySeconds;
                            loader.app = &panel;
                        }},
                       &canvas);
}
