// A small block puzzle scene for behaviour tests: camera, sound, screen flow and a board panel
// whose play list the test chooses, so every deal is known.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "blockpuzzle/BP_BlockCellController.h"
#include "blockpuzzle/BP_BlockController.h"
#include "blockpuzzle/BP_BoardCellController.h"
#include "blockpuzzle/BP_GameController.h"
#include "platform/Audio.h"
#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "shell/AdService.h"
#include "shell/AutoVisible.h"
#include "shell/BaseObject.h"
#include "shell/Context.h"
#include "shell/SceneController.h"
#include "shell/SoundManager.h"
#include "tests/support/FakeAdService.h"
#include "tests/support/TestWorld.h"

namespace bptest {

// Builds a block puzzle scene in code and plays it through pointer input, so that tests can deal
// known shapes and read the result back. The constructor resets shared state, turns the given
// strings into patterns and builds the objects under a hidden panel; Show then brings the game up.
// Press, Move and Release change the one shared input and run a frame, and Drag chains them into a
// complete turn. Cell reads the stored board while Painted reads the sprites, so the model and the
// picture can be checked separately.
constexpr int N = BP_Board::boardSize;
// The two greys differ from each other and from the entries of kColors, so a colour read back from
// a sprite tells which of them was applied.
const Color kBoard{0.5f, 0.5f, 0.5f, 1};
const Color kDrop{0.9f, 0.9f, 0.9f, 1};
const std::vector<Color> kColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

struct RecordingAudio : Audio {
    std::vector<std::string> played;
    // Nothing sounds: the clip's name is kept in play order and the float argument is ignored.
    void Play(const SoundClip& clip, float) override { played.push_back(clip.name); }
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& p : played)
            n += p == name;
        return n;
    }
};

// The screen flow asks whether a rewarded video is ready and is told yes.
struct VideoReadyAds : FakeAdService {
    // The object lives until the process ends, so what it records carries over between tests. A
    // test installs this function after constructing BP_GameWorld, because that constructor sets
    // AdService::Locate to null.
    static AdService* Locate() {
        static VideoReadyAds ads;
        current = &ads;
        return &ads;
    }
};

// Board pictures: one string a row, '.' empty, a digit is the stored cell value.
using BoardPicture = std::array<const char*, N>;

// Joins cells with ':' and rows with ';', so a row that begins "1.2" begins "1:0:2" in the result.
// A picture row needs at least N characters, as its length is not checked.
inline std::string BoardString(const BoardPicture& picture) {
    std::string data;
    for (int r = 0; r < N; ++r) {
        if (r > 0) data += ';';
        for (int c = 0; c < N; ++c) {
            if (c > 0) data += ':';
            data += picture[r][c] == '.' ? '0' : picture[r][c];
        }
    }
    return data;
}

struct BP_GameWorld {
    TestWorld world;
    // A reference into world, as is input below, so world has to be declared before both.
    Engine& engine = *world.engine;
    RecordingAudio audio;
    BP_BlockPatterns patterns;
    SceneController* scene = nullptr;
    SceneObject* panel = nullptr;
    BP_GameController* game = nullptr;
    UIText* point = nullptr;
    FrameInput& input = world.input;

    // The context and the ad service locator are class-level: every test starts them afresh.
    explicit BP_GameWorld(std::vector<std::string> shapes) {
        Context::isInit = false;
        Context::canContinue = true;
        Context::screenW = Context::screenH = 0;
        AdService::Locate = nullptr;
        // The patterns keep the order of the given strings and are filled before Build runs and
        // hands their address to the game.
        for (auto& s : shapes)
            patterns.blockPatterns.emplace_back(s);
        engine.audio = &audio;
        Build();
    }
    // Members die in reverse order, audio before world. Clearing the pointer here keeps the engine
    // from holding a destroyed recorder while world is torn down.
    ~BP_GameWorld() {
        AdService::Locate = nullptr;
        engine.audio = nullptr;
    }

    static void Pooled(SceneObject& o, const std::string& pool) {
        o.Add<BaseObject>().poolName = pool;
    }

    void Build() {
        engine.CreateObject("Main Camera").Add<Camera>();
        SceneObject& sound = engine.CreateObject("SoundManager");
        sound.Add<SoundSource>();
        sound.Add<SoundManager>();

        SceneObject& flow = engine.CreateObject("SceneController");
        scene = &flow.Add<SceneController>();
        SceneObject& canvas = engine.CreateObject("Canvas");
        panel = &canvas.AddChild("panelBoard");
        // Hidden before the game is added beneath it, so the game's fields below are filled in by
        // the time Show first activates the panel.
        panel->SetActive(false);
        scene->panelBoard = panel;
        // The pairs hold the addresses of the scene's fields, so one loop body creates a hidden
        // panel and stores it in the right field.
        for (auto [field, name] : {std::pair{&scene->panelContinue, "panelContinue"},
                                   std::pair{&scene->panelEndGame, "panelEndGame"}}) {
            *field = &canvas.AddChild(name);
            (*field)->SetActive(false);
        }
        // A child of the canvas and not of the board panel, so hiding the board leaves it active.
        // The game gets the same text further down.
        scene->scoreGameOver = &canvas.AddChild("scoreGameOver").Add<UIText>();

        SceneObject& boardObject = panel->AddChild("Board");
        game = &boardObject.Add<BP_GameController>();
        game->blockPatterns = &patterns;
        game->cellColors = kColors;
        game->boardColor = kBoard;
        game->colorDrop = kDrop;
        game->soundDrop = {"drop"};
        game->soundScore = {"clear"};
        game->soundSpawn = {"deal"};
        game->soundGameOver = {"gameover"};
        game->blockPos = {Vec3{-1.85f, -3.45f, 0}, Vec3{0, -3.45f, 0}, Vec3{1.85f, -3.45f, 0}};
        game->cellBoardTemplate = {"Cell", [](SceneObject& o) {
                                       o.Add<SpriteRenderer>().size = {2, 2};
                                       o.Add<BP_BoardCellController>();
                                       Pooled(o, "Cell");
                                   }};
        // Both times are half a second, which is 30 frames at the rate Seconds assumes.
        game->effectScore = {"Effect", [](SceneObject& o) {
                                 o.Add<ParticleBurst>().duration = 0.5f;
                                 o.Add<AutoVisible>().timeOut = 0.5f;
                                 Pooled(o, "Effect");
                             }};
        // A template within a template: the outer function equips a piece and gives it the
        // template for its own cells. The touch area is linked here so that a piece refers to the
        // one on its own object.
        game->blockController = {"Block", [](SceneObject& o) {
                                     auto& area = o.Add<TouchArea>();
                                     auto& piece = o.Add<BP_BlockController>();
                                     piece.touchArea = &area;
                                     piece.cellSize = 0.25f;
                                     piece.cellTemplate = {"BlockCell", [](SceneObject& c) {
                                                               c.Add<SpriteRenderer>();
                                                               c.Add<BP_BlockCellController>();
                                                               Pooled(c, "Block");
                                                           }};
                                     Pooled(o, "Block");
                                 }};
        point = &panel->AddChild("textPoint").Add<UIText>();
        point->object().SetActive(false);
        game->textPoint = point;
        game->textScore = &panel->AddChild("scoreIngame").Add<UIText>();
        game->textHScore = &panel->AddChild("hScoreIngame").Add<UIText>();
        game->textScoreGameOver = scene->scoreGameOver;
    }

    void Show() { panel->SetActive(true); }
    void Hide() { panel->SetActive(false); }
    void Frames(int n = 1) { world.Frames(n); }
    // Rounds to the nearest whole frame at 60 a second: 0.5 gives 30, and 1.01 gives 60.6, hence
    // 61.
    void Seconds(double s) { world.Frames(static_cast<int>(s * 60 + 0.5)); }

    int Cell(int r, int c) const { return game->GetBoard().CellAt(r, c); }
    // Looks the cell up by name, such as "C_3_4" for row 3, column 4. The cell must exist already,
    // since the result is dereferenced unchecked.
    SceneObject& CellObject(int r, int c) const {
        return *engine.FindObject("C_" + std::to_string(r) + "_" + std::to_string(c));
    }
    Color Painted(int r, int c) const { return CellObject(r, c).Get<SpriteRenderer>()->color; }
    // The slot must hold a piece, because the pointer is not tested.
    BP_BlockController& Piece(int slot) const { return *game->spawnedBlocks[slot].get(); }
    Color PieceColor(int slot) const { return kColors[Piece(slot).GetColorCode()]; }

    // World units to screen pixels: 1080 x 1920 pixels show 5.625 x 10 units.
    static Vec2 Pixels(Vec2 at) { return {at.x * 192 + 540, at.y * 192 + 960}; }

    // The pointer position at which the shape of `slot` lands with its top-left cell on (r0, c0).
    Vec2 PointerFor(int slot, int r0, int c0) const {
        const BP_BlockShape& s = Piece(slot).GetValue();
        float cs = game->GetCellSize();
        // With ten columns centred on zero, these are the centres of column 0 and row 0. The
        // pointer goes to the shape's horizontal middle, half a unit under its bottom edge. With
        // cs 0.5, a 2 by 2 shape for (3, 4) gives x = -2.25 + 4.5 * 0.5 = 0 and y = 2.25 - 1.5 -
        // 0.75 - 0.5 = -0.5.
        float left = -4.5f * cs, top = 4.5f * cs;
        return {left + (c0 + (s.col - 1) * 0.5f) * cs, top - r0 * cs - (s.row - 0.5f) * cs - 0.5f};
    }
    void Press(Vec2 at) {
        // Replaces the whole pointer state, so the release flag of an earlier drag does not
        // linger.
        input.pointer = {true, true, false, Pixels(at)};
        Frames();
    }
    void Move(Vec2 at) {
        input.pointer.position = Pixels(at);
        Frames();
    }
    void Release() {
        // The position is left alone, so the piece is let go where the last Move held it.
        input.pointer.held = false;
        input.pointer.released = true;
        Frames();
    }
    // Picks the piece up in its slot, holds it over (r0, c0) for a frame and lets go.
    void Drag(int slot, int r0, int c0) {
        // The start and the target are both read before the press, while the slot still holds its
        // piece.
        Vec3 at = Piece(slot).object().position();
        Vec2 target = PointerFor(slot, r0, c0);
        Press({at.x, at.y});
        Move(target);
        Release();
    }
};

}  // namespace bptest
