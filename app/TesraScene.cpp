// Scene data of the 2048 board: backdrop, score cards, tile templates and colours, the controller
// with its direction detectors, and the shell's restart and continue controls wired to it.
#include "app/TesraScene.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/EndPanelNote.h"
#include "app/SceneKit.h"
#include "app/ScreenFit.h"
#include "app/ShellScene.h"
#include "app/Theme.h"
#include "game2048/CellController.h"
#include "game2048/CombinedInputDetector.h"
#include "game2048/GameManager2048.h"
#include "game2048/KeyboardDetector.h"
#include "game2048/SwipeDetector.h"
#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"
#include "shell/BaseObject.h"

namespace {

using game2048::GameManager2048;

// Dark slate with empty cells well lighter; the dark look has its own pair.
const Color kBackdrop = Theme::kLight.board;
const Color kBlankCell = Theme::kLight.boardCell;
const Color kCardText{1, 1, 1, 1};

// Levels 1 to 17 (the highest a 4 by 4 grid can reach is 16): warm light tiles first, then
// greens, blues and violets, ending dark. The controller picks dark or light text per tile for
// a contrast of at least 4.5 to 1 on each.
const std::vector<Color> kTileColors = {
    {0.93f, 0.91f, 0.86f, 1}, {0.93f, 0.86f, 0.72f, 1}, {0.96f, 0.74f, 0.52f, 1},
    {0.96f, 0.60f, 0.40f, 1}, {0.93f, 0.45f, 0.33f, 1}, {0.76f, 0.24f, 0.25f, 1},
    {0.95f, 0.82f, 0.40f, 1}, {0.88f, 0.68f, 0.20f, 1}, {0.60f, 0.80f, 0.42f, 1},
    {0.16f, 0.48f, 0.33f, 1}, {0.14f, 0.46f, 0.52f, 1}, {0.22f, 0.42f, 0.78f, 1},
    {0.33f, 0.31f, 0.72f, 1}, {0.50f, 0.27f, 0.68f, 1}, {0.70f, 0.24f, 0.55f, 1},
    {0.28f, 0.29f, 0.34f, 1}, {0.08f, 0.08f, 0.10f, 1},
};

constexpr Vec2 kCardSize{2.3f, 1.1f};
constexpr Vec2 kScorePortrait{-1.3f, 2.75f};
constexpr Vec2 kBestPortrait{1.3f, 2.75f};
constexpr Vec2 kHintPortrait{0, -3.5f};
constexpr float kBesideX = 4.75f;
const char* const kHint = "Swipe, or use the arrow keys";
const char* const kHintBeside = "Swipe, or use\nthe arrow keys";

constexpr int kBlankOrder = kit::kBoardOrder + 1;
constexpr int kTileOrder = kit::kBoardOrder + 2;

SpriteRenderer& CellSprite(SceneObject& o, Color color, int order) {
    auto& sprite = o.Add<SpriteRenderer>();
    sprite.sprite.name = "cell";
    sprite.color = color;
    sprite.order = order;
    return sprite;
}

const Prefab kBlankCellTemplate{"BlankCell", [](SceneObject& o) {
                                    // Plain, so its edge is as sharp as the backdrop's.
                                    CellSprite(o, kBlankCell, kBlankOrder).sprite.name = "slot";
                                    o.Add<BaseObject>().poolName = "Cell";
                                }};

const Prefab kTileTemplate{"Tile", [](SceneObject& o) {
                               CellSprite(o, kTileColors[0], kTileOrder);
                               auto& animator = o.Add<AnimationTrigger>();
                               o.Add<BaseObject>().poolName = "Cell";
                               auto& text = o.AddChild("Text").Add<TextMesh>();
                               text.size = 0.42f;
                               text.bold = true;
                               text.order = kTileOrder + 1;
                               auto& cell = o.Add<game2048::CellController>();
                               cell.text = &text;
                               cell.animator = &animator;
                           }};

// A card with a label above its number; returns the number's text.
UIText& ScoreCard(SceneObject& panel, const std::string& name, const std::string& label, Vec2 at) {
    SceneObject& card = kit::Object(panel, name + "Card", at);
    auto& image = card.Add<UIImage>();
    image.sprite.name = "panel";
    image.size = kCardSize;
    image.color = kBackdrop;
    image.order = kit::kBarOrder;
    kit::Text(card, name + "Label", label, {0, 0.26f}, 0.24f, false, kit::kBarOrder + 1).color =
        kCardText;
    UIText& number = kit::Text(card, name, "0", {0, -0.16f}, 0.48f, true, kit::kBarOrder + 1);
    number.color = kCardText;
    return number;
}

}  // namespace

void BuildTesraBoard(Engine&, ShellScene& shell) {
    SceneObject& panel = *shell.panelBoard;

    // First in the panel: it must be shown before the controller's enable puts tiles on it.
    auto& board = kit::Object(panel, "board").Add<SpriteRenderer>();
    board.sprite.name = "panel";
    board.drawMode = DrawMode::Sliced;
    board.color = kBackdrop;
    board.order = kit::kBoardOrder;

    UIText& score = ScoreCard(panel, "scoreIngame", "SCORE", kScorePortrait);
    UIText& best = ScoreCard(panel, "hScoreIngame", "BEST", kBestPortrait);
    UIText& hint = kit::Text(panel, "Hint", kHint, kHintPortrait, 0.26f, false, kit::kBarOrder);
    hint.color = kit::kPalette.muted;
    // Landscape centres the grid (see the board layout): the cards go to its left and the
    // hint to its right, where the window has room for them.
    SceneObject& scoreCard = *score.object().parent();
    SceneObject& bestCard = *best.object().parent();
    shell.fit->arrangements.push_back(
        [&scoreCard, &bestCard, &hint](bool landscape, float halfWidth, float) {
            bool beside = landscape && halfWidth >= kBesideX + kCardSize.x / 2 + 0.1f;
            auto place = [](SceneObject& o, Vec2 at) { o.localPosition = {at.x, at.y, 0}; };
            place(scoreCard, beside ? Vec2{-kBesideX, 0.7f} : kScorePortrait);
            place(bestCard, beside ? Vec2{-kBesideX, -0.7f} : kBestPortrait);
            place(hint.object(), beside ? Vec2{kBesideX, 0} : kHintPortrait);
            hint.text = beside ? kHintBeside : kHint;
        });

    // At the world origin, as the board layout expects. The combined detector comes first, so
    // it is the one the controller finds: pointer swipes and keys, one direction a frame.
    SceneObject& holder = kit::Object(panel, "GameManager2048");
    auto& detectors = holder.Add<game2048::CombinedInputDetector>();
    detectors.detectors = {&holder.Add<game2048::SwipeDetector>(),
                           &holder.Add<game2048::KeyboardDetector>()};
    auto& game = holder.Add<GameManager2048>();
    game.blankGO = kBlankCellTemplate;
    game.colorValue = kTileColors;
    game.GO = kTileTemplate;
    game.soundObj = {"newtile"};
    game.soundGameOver = {"gameover"};
    game.board = &board;
    game.ScoreText = &score;
    game.HScoreText = &best;

    // The tiles show their levels: the highest one shown is the highest reached.
    SceneObject& backdrop = board.object();
    shell.endNote->highestLevel = [&backdrop] {
        std::vector<TextMesh*> numbers;
        backdrop.GetAllInChildren(numbers);
        int highest = 0;
        for (TextMesh* number : numbers)
            highest = std::max(highest, std::atoi(number->text.c_str()));
        return highest;
    };

    shell.hooks->restart = [&game] { game.Restart(); };
    shell.hooks->continueWithAds = [&game] { game.ContinueWithAds(); };
}
