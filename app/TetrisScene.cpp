// Scene data of the block puzzle board: templates, colours, sounds, tray places and texts.
#include "app/TetrisScene.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/BlockPatternsText.h"
#include "app/SceneKit.h"
#include "app/ScreenFit.h"
#include "app/ShellScene.h"
#include "app/TextPlate.h"
#include "app/Theme.h"
#include "blockpuzzle/BP_BlockCellController.h"
#include "blockpuzzle/BP_BlockController.h"
#include "blockpuzzle/BP_BlockShape.h"
#include "blockpuzzle/BP_BoardCellController.h"
#include "blockpuzzle/BP_GameController.h"
#include "blockpuzzle/BP_KeyboardController.h"
#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"
#include "shell/AutoVisible.h"
#include "shell/BaseObject.h"
#include "shell/SceneController.h"

namespace {

// Mid-tone colours: each stands out on the light (0.96, 0.95, 0.92) and the dark
// (0.11, 0.12, 0.16) background alike.
const std::vector<Color> kPieceColors = {
    {0.91f, 0.33f, 0.35f, 1},  // coral
    {0.90f, 0.47f, 0.12f, 1},  // orange
    {0.30f, 0.68f, 0.36f, 1},  // green
    {0.12f, 0.62f, 0.68f, 1},  // teal
    {0.27f, 0.47f, 0.90f, 1},  // blue
    {0.58f, 0.38f, 0.85f, 1},  // violet
    {0.85f, 0.33f, 0.60f, 1},  // pink
};
// Translucent slate: a light grid on the light background, a dark one on the dark.
const Color kBoardColor{0.46f, 0.51f, 0.62f, 0.22f};
const Color kDropColor{0.46f, 0.51f, 0.62f, 0.6f};
const Color kScoreColor = kit::kPalette.muted;
const Color kLineHighlight{1, 1, 1, 0.45f};

constexpr float kScoreY = 3.35f;
constexpr float kMessageY = 2.85f;
constexpr float kTrayY = -3.35f;
constexpr float kTrayX = 1.85f;
constexpr float kTrayCellSize = 0.26f;
// Beside the board: a slot takes a piece five cells wide with a quarter cell to spare.
constexpr float kLandscapeTrayCellSize = 0.45f;
constexpr float kTrayPieceSlots = 5.5f;
constexpr float kTrayGap = 0.4f;
constexpr float kLandscapeTrayY = -0.5f;
constexpr float kBurstSeconds = 0.5f;
constexpr int kCellOrder = kit::kBoardOrder;
constexpr int kPieceOrder = kit::kBoardOrder + 2;

std::array<Vec3, 3> PortraitTray() {
    return {Vec3{-kTrayX, kTrayY, 0}, Vec3{0, kTrayY, 0}, Vec3{kTrayX, kTrayY, 0}};
}

SpriteRenderer& CellSprite(SceneObject& o, int order) {
    auto& sprite = o.Add<SpriteRenderer>();
    sprite.sprite.name = "cell";
    sprite.order = order;
    return sprite;
}

void Pooled(SceneObject& o, const std::string& pool) {
    o.Add<BaseObject>().poolName = pool;
}

Prefab BoardCell() {
    return {"Cell", [](SceneObject& o) {
                CellSprite(o, kCellOrder);
                // Opaque beneath the translucent cell, so an empty cell stands out from the
                // page in both looks.
                auto& well = CellSprite(o.AddChild(Theme::kWellName), kCellOrder - 1);
                well.color = Theme::kLight.well;
                o.Add<BP_BoardCellController>();
                Pooled(o, "Cell");
            }};
}

Prefab PieceCell() {
    return {"BlockCell", [](SceneObject& o) {
                CellSprite(o, kPieceOrder);
                auto& pulse = o.Add<BP_BlockCellController>();
                pulse.timeScaleUp = 0.08f;
                pulse.timeScaleDown = 0.08f;
                pulse.speedScaleUp = 1.5f;
                pulse.speedScaleDown = 1.5f;
                Pooled(o, "Block");
            }};
}

// `trayCell`: the cell side of a piece at rest, which follows the window's shape.
Prefab Piece(std::shared_ptr<const float> trayCell) {
    return {"Block", [trayCell](SceneObject& o) {
                auto& area = o.Add<TouchArea>();
                auto& piece = o.Add<BP_BlockController>();
                piece.cellTemplate = PieceCell();
                piece.cellSize = *trayCell;
                piece.touchArea = &area;
                Pooled(o, "Block");
            }};
}

// Laid over a line the held piece would complete: a light veil over its cells.
Prefab LineHighlight() {
    return {"LineHighlight", [](SceneObject& o) {
                auto& sprite = o.Add<SpriteRenderer>();
                sprite.sprite.name = "panel";
                sprite.color = kLineHighlight;
                sprite.order = kPieceOrder - 1;
            }};
}

// A burst that hides itself when it is over, which puts it back in its pool.
Prefab Effect() {
    return {"Effect", [](SceneObject& o) {
                auto& burst = o.Add<ParticleBurst>();
                burst.duration = kBurstSeconds;
                burst.count = 10;
                burst.speed = 2.0f;
                burst.particleSize = 0.12f;
                o.Add<AutoVisible>().timeOut = kBurstSeconds;
                Pooled(o, "Effect");
            }};
}

UIText& ScoreText(SceneObject& parent, const std::string& name, const std::string& label, Vec2 at) {
    kit::Text(parent, name + "Label", label, {at.x, at.y + 0.42f}, 0.22f, false, kit::kBarOrder)
        .color = kScoreColor;
    UIText& value = kit::Text(parent, name, "0", at, 0.45f, true, kit::kBarOrder);
    value.color = kScoreColor;
    return value;
}

}  // namespace

BP_BlockPatterns LoadTetrisPlayList() {
    try {
        return BP_BlockPatterns::Load(std::string(kBlockPatternsText));
    } catch (const BP_PatternError& e) {
        throw BP_PatternError(std::string("block puzzle play list app/data/blockpatterns.txt: ") +
                              e.what());
    }
}

void BuildTetrisBoard(Engine&, ShellScene& shell, const BP_BlockPatterns& playList) {
    SceneObject& panel = *shell.panelBoard;
    SceneObject& board = kit::Object(panel, "Board");
    auto& game = board.Add<BP_GameController>();
    board.Add<BP_KeyboardController>();
    game.blockPatterns = &playList;
    auto trayCell = std::make_shared<float>(kTrayCellSize);
    game.blockController = Piece(trayCell);
    game.cellBoardTemplate = BoardCell();
    game.effectScore = Effect();
    game.lineHighlight = LineHighlight();
    game.blockPos = PortraitTray();
    game.cellColors = kPieceColors;
    game.boardColor = kBoardColor;
    game.colorDrop = kDropColor;
    game.soundDrop = {"drop"};
    game.soundScore = {"clear"};
    game.soundSpawn = {"deal"};
    game.soundGameOver = {"gameover"};

    // The score sits high enough to leave a line between it and the board for the messages.
    game.textScore = &ScoreText(panel, "scoreIngame", "SCORE", {-1.75f, kScoreY});
    game.textHScore = &ScoreText(panel, "hScoreIngame", "BEST", {1.75f, kScoreY});
    game.textScoreGameOver = shell.controller->scoreGameOver;
    // On a plate of the page's colour, so it reads over the cells it rises from.
    UIText& point =
        kit::Text(panel, "textPoint", "", {0, kMessageY}, 0.36f, true, kit::kBarOrder + 1);
    game.messagePosition = {0, kMessageY, 0};
    auto& plate = point.object().Add<UIImage>();
    plate.sprite.name = "panel";
    plate.color = kit::kPalette.panel;
    plate.order = kit::kBarOrder;
    auto& fit = point.object().Add<TextPlate>();
    fit.text = &point;
    fit.plate = &plate;
    point.object().Add<AutoVisible>().timeOut = 1.5f;  // lasts until the end panel comes
    point.object().SetActive(false);
    game.textPoint = &point;

    // A landscape window has room beside the board: the tray goes there in a row, with pieces
    // as large as the room allows. Pieces in the tray keep their place until the next deal.
    SceneObject& panelObject = panel;
    shell.fit->arrangements.push_back(
        [&game, &panelObject, trayCell](bool landscape, float halfWidth, float) {
            float left = 2.5f + kTrayGap, right = halfWidth - kTrayGap;
            float slot = (right - left) / 3;
            float cell = std::min(kLandscapeTrayCellSize, slot / kTrayPieceSlots);
            if (!landscape || cell < kTrayCellSize) {
                *trayCell = kTrayCellSize;
                game.blockPos = PortraitTray();
            } else {
                *trayCell = cell;
                for (size_t i = 0; i < 3; ++i)
                    game.blockPos[i] = {left + slot * (static_cast<float>(i) + 0.5f),
                                        kLandscapeTrayY, 0};
            }
            std::vector<BP_BlockController*> pieces;
            panelObject.GetAllInChildren(pieces, true);
            for (BP_BlockController* piece : pieces)
                piece->cellSize = *trayCell;
        });

    shell.hooks->restart = [&game] { game.Restart(); };
    shell.hooks->continueWithAds = [&game] { game.ContinueWithAds(); };
}
