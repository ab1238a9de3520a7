// Scene data of the shell: positions, colours and texts, with the controls wired as the screen
// flow expects (restart calls both restarts, accept calls the game's continue, decline ends).
#include "app/ShellScene.h"

#include <algorithm>

#include "app/EndPanelNote.h"
#include "app/PageMarks.h"
#include "app/PromotionViews.h"
#include "app/SceneKit.h"
#include "app/ScreenFit.h"
#include "app/Theme.h"
#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"
#include "shell/AutoVisible.h"
#include "shell/DataManager.h"
#include "shell/KeyboardFocus.h"
#include "shell/MainMenuController.h"
#include "shell/PanelDemo.h"
#include "shell/SceneController.h"
#include "shell/SoundManager.h"

using kit::kPalette;

namespace {

const Color kLightOn{0.96f, 0.95f, 0.92f, 1};
const Color kLightOff{0.11f, 0.12f, 0.16f, 1};
const Color kFocusDark{0.05f, 0.06f, 0.09f, 1};
const Color kFocusLight{1, 1, 1, 1};
constexpr float kBarFromTop = 0.55f;
constexpr float kStoreNoteSeconds = 3;

// A pair of buttons at one place; the flow shows the one that matches the setting.
// The icon shows the state; a label, where there is one, names it.
void Switch(SceneObject& parent, const std::string& onName, const std::string& offName,
            const std::string& onIcon, const std::string& offIcon, const std::string& onLabel,
            const std::string& offLabel, Vec2 at, Vec2 size, std::function<void()> toggle,
            SceneObject*& on, SceneObject*& off, int order) {
    on = &kit::ButtonWithIcon(parent, onName, onIcon, onLabel, at, size, toggle, order,
                              kPalette.quiet);
    off = &kit::ButtonWithIcon(parent, offName, offIcon, offLabel, at, size, toggle, order,
                               kPalette.quiet);
    off->SetActive(false);
}

// An icon-only button keeps its old short text as its name in the state dump (recorded
// sessions compare it), drawn fully transparent.
void NameOnly(SceneObject& button, const std::string& name) {
    auto* text = button.Get<UIText>();
    text->text = name;
    text->color = {0, 0, 0, 0};
}

// The games' own colours: the board's empty cell, a placed piece, the piece a page shows, and
// the first tile levels.
const Color kDemoEmpty = Theme::kLight.boardCell;
const Color kDemoPlaced{0.27f, 0.47f, 0.90f, 1};
const Color kDemoFocus{0.91f, 0.33f, 0.35f, 1};
const Color kDemoTiles[] = {{0.93f, 0.91f, 0.86f, 1},
                            {0.93f, 0.86f, 0.72f, 1},
                            {0.96f, 0.74f, 0.52f, 1},
                            {0.96f, 0.60f, 0.40f, 1}};
// Not the palette's text colour, which the dark look turns light: tiles stay light in both looks.
const Color kDemoTileText{0.2f, 0.18f, 0.16f, 1};
constexpr Vec2 kDemoPictureSize{4.4f, 2.4f};

// A picture of cells, centred at `at`, as large as fits the picture frame.
void DemoPicture(SceneObject& page, const std::vector<std::string>& rows, Vec2 at) {
    size_t columns = 0;
    for (auto& row : rows)
        columns = std::max(columns, row.size());
    if (rows.empty() || columns == 0) return;
    float side = std::min((kDemoPictureSize.x - 0.3f) / static_cast<float>(columns),
                          (kDemoPictureSize.y - 0.3f) / static_cast<float>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t col = 0; col < rows[r].size(); ++col) {
            char kind = rows[r][col];
            if (kind == ' ') continue;
            Vec2 p{
                at.x + (static_cast<float>(col) - (static_cast<float>(columns) - 1) / 2) * side,
                at.y - (static_cast<float>(r) - (static_cast<float>(rows.size()) - 1) / 2) * side};
            if (kind == '>') {
                // Before and after: the move between them.
                UIText& arrow = kit::Text(page, "DemoArrow", "\u2192", p, side * 0.9f, true,
                                          kit::kPanelOrder + 3);
                arrow.color = kPalette.buttonText;
                // On a patch of the frame's own colour: what the arrow is read against.
                auto& patch = arrow.object().Add<UIImage>();
                patch.size = {side, side};
                patch.color = Theme::kLight.board;
                patch.order = kit::kPanelOrder + 2;
                continue;
            }
            SceneObject& cell = kit::Object(page, "DemoCell", p);
            auto& image = cell.Add<UIImage>();
            image.sprite.name = "cell";
            image.size = {side * 0.92f, side * 0.92f};
            image.order = kit::kPanelOrder + 2;
            if (kind < '1' || kind > '9') {
                image.color = kind == '#' ? kDemoPlaced : kind == '+' ? kDemoFocus : kDemoEmpty;
                continue;
            }
            image.color = kDemoTiles[std::min(kind - '1', 3)];
            auto& number = kit::Text(cell, "DemoTileText", std::string(1, kind), {0, 0},
                                     side * 0.5f, true, kit::kPanelOrder + 3);
            number.color = kDemoTileText;
        }
}

void BuildDemo(SceneObject& canvas, SceneController& c, const ShellLook& look) {
    SceneObject& panel = kit::Panel(canvas, "panelDemo", {5, 7.4f});
    c.panelDemo = &panel;
    auto& demo = panel.Add<PanelDemo>();
    auto& marks = panel.Add<PageMarks>();
    kit::Text(panel, "DemoTitle", "How to play", {0, 3}, 0.5f, true);
    // The picture frame; each page draws its picture in it.
    auto& image = kit::Object(panel, "imageDemo", {0, 1.3f}).Add<UIImage>();
    image.size = kDemoPictureSize;
    image.color = Theme::kLight.board;
    image.order = kit::kPanelOrder + 1;
    demo.imageDemo = &image;
    for (size_t i = 0; i < look.demoPages.size(); ++i) {
        std::string n = std::to_string(i);
        demo.spriteDemo.push_back(Sprite{"panel", nullptr});
        SceneObject& page = kit::Object(panel, "DemoPage" + n, {0, -0.5f});
        kit::Text(page, "DemoText" + n, look.demoPages[i], {0, -0.1f}, 0.24f);
        if (i < look.demoPictures.size()) DemoPicture(page, look.demoPictures[i], {0, 1.8f});
        page.SetActive(false);
        demo.objectDemo.push_back(&page);
        float x = (static_cast<float>(i) - (look.demoPages.size() - 1) / 2.f) * 1.1f;
        kit::ButtonWithLabel(
            panel, "ButtonDemoPage" + n, std::to_string(i + 1), {x, -1.9f}, {0.8f, 0.6f},
            [&demo, i] { demo.ChangeContent(static_cast<int>(i)); }, kit::kPanelOrder + 1,
            kPalette.quiet);
        // The dot under the page shown.
        auto& dot = kit::Object(panel, "DemoPageMark" + n, {x, -2.4f}).Add<UIImage>();
        dot.sprite.name = "circle";
        dot.size = {0.18f, 0.18f};
        dot.color = kPalette.text;
        dot.order = kit::kPanelOrder + 1;
        dot.object().SetActive(false);
        marks.marks.push_back(&dot.object());
    }
    marks.pages = demo.objectDemo;
    image.sprite = demo.spriteDemo.empty() ? Sprite{} : demo.spriteDemo[0];
    demo.buttonOk = &kit::ButtonWithLabel(panel, "ButtonDemoOk", "OK", {0, -3}, {2.4f, 0.8f},
                                          [&demo] { demo.Complete(); });
}

}  // namespace

ShellScene BuildShell(Engine& engine, const ShellLook& look, const OtherGameLink& other) {
    DataManager::gameSection = look.progressSection;
    ShellScene scene;
    scene.hooks = std::make_shared<GameHooks>();
    auto hooks = scene.hooks;

    SceneObject& cameraObject = engine.CreateObject("Main Camera");
    auto& camera = cameraObject.Add<Camera>();
    camera.orthographicSize = ScreenFit::kOrthographicSize;
    camera.backgroundColor = kLightOn;
    scene.fit = &cameraObject.Add<ScreenFit>();
    scene.fit->camera = &camera;

    SceneObject& sound = engine.CreateObject("SoundManager");
    sound.Add<SoundSource>();
    sound.Add<SoundManager>();

    // Before the flow, so that the keys a game in play uses (Escape putting a piece back) are
    // taken before the flow's back key sees them.
    auto& focus = engine.CreateObject("KeyboardFocus").Add<KeyboardFocus>();
    // Outside the palette, so neither look recolours them.
    focus.darkColor = kFocusDark;
    focus.lightColor = kFocusLight;

    SceneObject& flow = engine.CreateObject("SceneController");
    auto& c = flow.Add<SceneController>();
    scene.controller = &c;
    c.colorLightOn = kLightOn;
    c.colorLightOff = kLightOff;

    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.Add<Theme>().camera = &camera;
    auto& note = canvas.Add<EndPanelNote>();
    scene.endNote = &note;
    scene.panelBoard = &kit::Object(canvas, "panelBoard");
    c.panelBoard = scene.panelBoard;
    scene.panelBoard->SetActive(false);

    // Main menu.
    SceneObject& menu = kit::Object(canvas, "panelMainMenu");
    c.panelMainMenu = &menu;
    auto& menuController = menu.Add<MainMenuController>();
    kit::Text(menu, "Title", look.title, {0, 3.2f}, 0.7f, true, kit::kBarOrder);
    kit::ButtonWithIcon(
        menu, "ButtonPlay", "icon-play", "PLAY", {0, 0.2f}, {3, 1}, [&c] { c.Play(); },
        kit::kBarOrder);
    Switch(
        menu, "buttonSoundOn", "buttonSoundOff", "icon-sound-on", "icon-sound-off", "Sound on",
        "Sound off", {-1.3f, -1.1f}, {2.5f, 0.75f}, [&c] { c.ChangeSound(); }, c.buttonSoundOn,
        c.buttonSoundOff, kit::kBarOrder);
    Switch(
        menu, "buttonLightOn", "buttonLightOff", "icon-light", "icon-dark", "Light", "Dark",
        {1.3f, -1.1f}, {2.5f, 0.75f}, [&c] { c.ChangeLight(); }, c.buttonLightOn, c.buttonLightOff,
        kit::kBarOrder);
    // The store opens outside the app: a line says that it did.
    UIText& opened =
        kit::Text(menu, "textStoreOpened", "", {0, -3.8f}, 0.26f, false, kit::kBarOrder);
    opened.color = kPalette.muted;
    opened.object().Add<AutoVisible>().timeOut = kStoreNoteSeconds;
    opened.object().SetActive(false);
    auto showOpened = [&opened](const char* what) {
        opened.text = std::string(what) + " opened in your browser";
        opened.object().SetActive(false);
        opened.object().SetActive(true);
    };
    kit::ButtonWithLabel(
        menu, "ButtonRate", "Rate", {-1.3f, -2.1f}, {2.5f, 0.75f},
        [&c, showOpened] {
            c.Rate();
            showOpened("The store page");
        },
        kit::kBarOrder, kPalette.quiet);
    kit::ButtonWithLabel(
        menu, "ButtonMoreGames", "More games", {1.3f, -2.1f}, {2.5f, 0.75f},
        [&c, showOpened] {
            c.GetMoreGame();
            showOpened("Our games page");
        },
        kit::kBarOrder, kPalette.quiet);
    kit::ButtonWithLabel(
        menu, "ButtonOtherGame", "Play " + other.title, {0, -3.1f}, {4.9f, 0.75f},
        [&menuController, load = other.load] { (menuController.*load)(); }, kit::kBarOrder,
        kPalette.quiet);

    // Best score on the menu: the number is the first text, so the flow writes it.
    SceneObject& best = kit::Object(canvas, "scoreMainMenu", {0, 1.7f});
    c.scoreMainMenu = &best;
    kit::Text(best, "scoreMainMenuValue", "0", {0, -0.25f}, 0.5f, true, kit::kBarOrder);
    kit::Text(best, "scoreMainMenuLabel", "BEST", {0, 0.25f}, 0.28f, false, kit::kBarOrder).color =
        kPalette.muted;

    // In-game bar.
    SceneObject& bar = kit::Object(canvas, "panelIngame", {0, 5 - kBarFromTop});
    c.panelIngame = &bar;
    c.buttonPause = &kit::ButtonWithIcon(
        bar, "ButtonPause", "icon-pause", "", {-2.2f, 0}, {0.8f, 0.7f}, [&c] { c.Pause(); },
        kit::kBarOrder, kPalette.quiet);
    NameOnly(*c.buttonPause, "II");
    Switch(
        bar, "buttonSoundOnInGame", "buttonSOundOffInGame", "icon-sound-on", "icon-sound-off", "",
        "", {1.2f, 0}, {0.9f, 0.7f}, [&c] { c.ChangeSound(); }, c.buttonSoundOnInGame,
        c.buttonSOundOffInGame, kit::kBarOrder);
    NameOnly(*c.buttonSoundOnInGame, "Snd");
    NameOnly(*c.buttonSOundOffInGame, "Snd");
    Switch(
        bar, "buttonLightOnIngame", "buttonLightOffIngame", "icon-light", "icon-dark", "", "",
        {2.2f, 0}, {0.9f, 0.7f}, [&c] { c.ChangeLight(); }, c.buttonLightOnIngame,
        c.buttonLightOffIngame, kit::kBarOrder);
    NameOnly(*c.buttonLightOnIngame, "Lt");
    NameOnly(*c.buttonLightOffIngame, "Dk");
    bar.SetActive(false);
    // A window taller than 9:16 keeps the bar at its top edge.
    scene.fit->arrangements.push_back(
        [&bar](bool, float, float halfHeight) { bar.localPosition.y = halfHeight - kBarFromTop; });

    // The pause panel can open over the menu, where no game is being played: there Restart only
    // closes the panel, so a hidden game is neither dealt into nor wiped.
    auto restart = [&c, hooks, &note] {
        c.Restart();
        if (hooks->restart && c.panelBoard->activeInHierarchy()) {
            hooks->restart();
            note.RememberBest();
        }
    };

    // Pause.
    SceneObject& pause = kit::Panel(canvas, "panelPause", {4.6f, 5});
    c.panelPause = &pause;
    kit::Text(pause, "PauseTitle", "Paused", {0, 1.7f}, 0.55f, true);
    kit::ButtonWithIcon(pause, "ButtonResume", "icon-play", "Resume", {0, 0.6f}, {3, 0.8f},
                        [&c] { c.Resume(); });
    kit::ButtonWithIcon(pause, "ButtonRestart", "icon-restart", "Restart", {0, -0.4f}, {3, 0.8f},
                        restart);
    kit::ButtonWithIcon(
        pause, "ButtonHome", "icon-home", "Menu", {0, -1.4f}, {3, 0.8f},
        [&c] { c.ReturnToMainMenu(); }, kit::kPanelOrder + 1, kPalette.quiet);

    // Continue offer.
    SceneObject& offer = kit::Panel(canvas, "panelContinue", {4.6f, 5});
    c.panelContinue = &offer;
    kit::Text(offer, "ContinueTitle", "Continue?", {0, 1.7f}, 0.55f, true);
    kit::Text(offer, "ContinueText", "Watch a video to keep this game", {0, 0.9f}, 0.28f);
    kit::ButtonWithLabel(offer, "ButtonContinue", "Watch video", {0, -0.2f}, {3, 0.8f}, [hooks] {
        if (hooks->continueWithAds) hooks->continueWithAds();
    });
    kit::ButtonWithLabel(
        offer, "ButtonNoThanks", "No thanks", {0, -1.3f}, {3, 0.8f}, [&c] { c.ShowGameOver(); },
        kit::kPanelOrder + 1, kPalette.quiet);

    // End of game.
    // The controls stay where recorded sessions click them.
    SceneObject& end = kit::Panel(canvas, "panelEndGame", {4.6f, 5.4f});
    c.panelEndGame = &end;
    kit::Text(end, "EndTitle", "Game Over", {0, 2.25f}, 0.5f, true);
    UIText& newBest = kit::Text(end, "EndNewBest", "New best!", {0, 1.72f}, 0.36f, true);
    newBest.color = kPalette.button;
    newBest.object().SetActive(false);
    kit::Text(end, "EndScoreLabel", "SCORE", {0, 1.3f}, 0.26f).color = kPalette.muted;
    c.scoreGameOver = &kit::Text(end, "scoreGameOver", "0", {0, 0.82f}, 0.55f, true);
    UIText& endBest = kit::Text(end, "EndBest", "", {0, 0.25f}, 0.26f);
    endBest.color = kPalette.muted;
    kit::ButtonWithIcon(end, "ButtonRestart", "icon-restart", "Play again", {0, -0.6f}, {3, 0.8f},
                        restart);
    kit::ButtonWithIcon(
        end, "ButtonHome", "icon-home", "Menu", {0, -1.6f}, {3, 0.8f},
        [&c] { c.ReturnToMainMenu(); }, kit::kPanelOrder + 1, kPalette.quiet);
    note.panelBoard = scene.panelBoard;
    note.panelEndGame = &end;
    note.best = &endBest;
    note.newBest = &newBest;

    BuildDemo(canvas, c, look);
    AddPromotionViews(menu, canvas);
    // Last on the canvas: drawn after the button it surrounds.
    focus.ring = &kit::Object(canvas, "FocusRing");
    return scene;
}
