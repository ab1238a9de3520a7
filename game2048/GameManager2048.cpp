// The 2048 controller's flow: enable, new game, moves and their animation, scoring, the end of
// the game, the continue and the saved board.
#include "game2048/GameManager2048.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "game2048/Globals.h"
#include "game2048/Utilities.h"
#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneObject.h"
#include "shell/Context.h"
#include "shell/ContinueOffer.h"
#include "shell/DataManager.h"
#include "shell/SceneController.h"
#include "shell/SoundManager.h"

namespace game2048 {

namespace {

const std::string kPool = "Cell";
// A new tile pops from this share of its size.
constexpr float kPopFrom = 0.9f;

const Color kDarkText{0.16f, 0.17f, 0.22f, 1};
const Color kLightText{1, 1, 1, 1};

float RelativeLuminance(Color c) {
    auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Contrast(Color a, Color b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Whichever of the dark and the light text reads better on the tile.
Color TextColorOn(Color tile) {
    return Contrast(kDarkText, tile) >= Contrast(kLightText, tile) ? kDarkText : kLightText;
}

// Text and colour of a tile; a value past the colour table keeps the colour the object had.
void ShowValue(SceneObject& tile, int value, const std::vector<Color>& colorValue) {
    TextMesh* text = tile.GetInChildren<TextMesh>(true);
    if (text) text->text = std::to_string(value);
    if (value < 1 || static_cast<size_t>(value - 1) >= colorValue.size()) return;
    const Color color = colorValue[value - 1];
    if (auto* sprite = tile.Get<SpriteRenderer>()) sprite->color = color;
    if (text) text->color = TextColorOn(color);
}

Vec3 ToVec3(Vector3 v) {
    return {v.x, v.y, v.z};
}

// The local position that puts `object` at `world` under its parent, for tweens, which move
// local positions.
Vec3 LocalFor(const SceneObject& object, Vec3 world) {
    const SceneObject* parent = object.parent();
    if (!parent) return world;
    const Vec3 d = world - parent->position();
    const Vec3 s = parent->lossyScale();
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

void Hide(const GameManager2048::Tile& tile) {
    if (SceneObject* o = tile.get()) o->SetActive(false);
}

void ShowNumber(UIText* text, int value) {
    if (text) text->text = std::to_string(value);
}

}  // namespace

// ---- flow ----

void GameManager2048::OnEnable() {
    Context::Init();
    hScore = DataManager::HScore();
    ShowNumber(HScoreText, hScore);
    Config();
    inputDetector = object().Get<IInputDetector>();
    InitialPositionBackgroundSprites();
    // The move and end-of-game sequences stopped when the board was hidden, so flags they would
    // have cleared or acted on are stale: left set they would block a restored board for good.
    // The restored board decides afresh whether the game is over.
    isMove = false;
    isGameOver = false;
    if (LoadData()) {
        Restore();
    } else {
        // Nothing to restore is a new game (the last one was lost, or none was played), with
        // its own continue.
        Context::canContinue = true;
        Initialize();
    }
}

void GameManager2048::OnDisable() {
    FinishMove();
}

void GameManager2048::OnAppQuit() {
    FinishMove();
}

// A move cut short by leaving or quitting still gets its new tile, and the whole game is kept:
// quitting mid-move must not skip a tile.
void GameManager2048::FinishMove() {
    if (isMove) {
        StopAllSequences();
        isMove = false;
        CreateNewItem(1);
    }
    if (!isGameOver) SaveData();
}

void GameManager2048::Restore() {
    HideTiles();
    NewGrid();
    for (int row = 0; row < Globals::Rows; ++row)
        for (int column = 0; column < Globals::Columns; ++column)
            if (const auto& v = sampleArray[row][column]) CreateNewItem(*v, row, column);
    matrix->SetScore(DataManager::Score());
    ShowNumber(ScoreText, matrix->Score());
}

void GameManager2048::Initialize() {
    HideTiles();
    NewGrid();
    CreateNewItem(1);
    CreateNewItem(1);
    UpdateScore();
    gameState = GameState::Playing;
}

void GameManager2048::NewGrid() {
    matrix.emplace(static_cast<std::uint32_t>(engine().wallClockMs()));
}

void GameManager2048::HideTiles() {
    for (auto& [tile, shown] : tiles)
        Hide(shown);
    tiles.clear();
}

void GameManager2048::CreateNewItem(int value, std::optional<int> row, std::optional<int> column) {
    const auto item = matrix->AddTile(value, row, column);
    if (!item) return;  // a full grid has no room; the callers never get here
    tiles[item->GO] = &TakeTile(value, object().position() + getCellPos(item->Row, item->Column));
    SoundManager::Instance()->PlaySound(soundObj);
    CheckGameOver();
}

void GameManager2048::OnFrame() {
    const SceneController* flow = SceneController::Instance();
    if (isGameOver || flow->currentPanel || flow->overlaysShown > 0 ||
        gameState != GameState::Playing || !inputDetector) {
        return;
    }
    // Asked even while tiles move, so a detector sees every frame it can; that direction is
    // dropped, not queued.
    const std::optional<InputDirection> direction = inputDetector->DetectInputDirection();
    if (!direction || isMove) return;
    std::vector<Record> records = matrix->Move(*direction);
    if (!records.empty()) StartSequence(AnimateItems(std::move(records)));
}

Sequence GameManager2048::AnimateItems(std::vector<Record> movementDetails) {
    isMove = true;
    std::vector<Tile> toHide;
    for (const Record& record : movementDetails) {
        const Vec3 target = getCellPos(record.NewRow, record.NewColumn);
        const Tile moved = tiles[record.GOToAnimatePosition];
        if (SceneObject* o = moved.get())
            engine().tweens.MoveTo(*o, LocalFor(*o, target), Globals::AnimationDuration);
        if (!record.GOToAnimateScale) continue;
        // A merge: both old tiles vanish and a fresh one with the raised value pops up.
        UpdateScore();
        const int value = (*matrix->Matrix()(record.NewRow, record.NewColumn)).Value;
        tiles[record.GOToAnimatePosition] = &TakeTile(value, target);
        toHide.push_back(tiles[*record.GOToAnimateScale]);
        tiles.erase(*record.GOToAnimateScale);
        toHide.push_back(moved);
    }
    for (const Tile& tile : toHide)
        Hide(tile);
    co_await WaitForSeconds(Globals::AnimationDuration);
    isMove = false;
    CreateNewItem(1);
    // The whole game after every move, the new tile included; a lost one was erased instead.
    if (!isGameOver) SaveData();
}

void GameManager2048::UpdateScore() {
    const int score = matrix->Score();
    ShowNumber(ScoreText, score);
    if (hScore < score) {
        hScore = score;
        ShowNumber(HScoreText, hScore);
    }
    SaveData();
}

void GameManager2048::CheckGameOver() {
    if (!matrix->IsGameOver()) return;
    engine().log.Write("Game Over");
    isGameOver = true;
    // A lost board is never stored, so leaving, quitting or a kill cannot bring it back to be
    // played or continued again; the score's write flushes the erase with it.
    engine().prefs.SetString(Utilities::level, "");
    DataManager::Score(matrix->Score());
    StartSequence(IEGameOver());
}

Sequence GameManager2048::IEGameOver() {
    co_await WaitForSeconds(1);
    SoundManager::Instance()->PlaySound(soundGameOver);
    if (auto* flow = engine().FindFirst<SceneController>()) flow->GameOver();
}

void GameManager2048::ContinueWithAds() {
    ContinueOffer::ContinueWithAds(*this, [this](ShowResult result) { HandleResult(result); });
}

void GameManager2048::HandleResult(ShowResult result) {
    ContinueOffer::HandleResult(engine(), result, [this] {
        Continue();
        SaveData();
    });
}

void GameManager2048::Continue() {
    for (RulesGame::Tile removed : matrix->Continue()) {
        Hide(tiles[removed]);
        tiles.erase(removed);
    }
    isGameOver = false;
}

void GameManager2048::Restart() {
    AdService::Get().ShowInterstitialAds();
    Context::canContinue = true;
    isGameOver = false;
    // A move or an end of game still under way belongs to the old game: left running it would
    // add a tile to the new one, or end it.
    StopAllSequences();
    isMove = false;
    HideTiles();
    Initialize();
    SaveData();
}

void GameManager2048::SaveData() {
    if (matrix) Utilities::SaveMatrix(matrix->Matrix());
    DataManager::CanContinue(Context::canContinue);
    DataManager::HScore(hScore);
    DataManager::Score(matrix ? matrix->Score() : 0);
}

bool GameManager2048::LoadData() {
    sampleArray = {};
    const std::string text = engine().prefs.GetString(Utilities::level, "");
    if (text.empty()) return false;
    const std::optional<SavedBoard::Values> values = SavedBoard::Read(text);
    if (!values) {
        engine().log.Write("The saved 2048 board is malformed; a new game starts");
        return false;
    }
    // A board without a single tile could never move again.
    const bool anyTile = std::any_of(values->begin(), values->end(), [](const auto& fields) {
        return std::any_of(fields.begin(), fields.end(),
                           [](const auto& v) { return v.has_value(); });
    });
    if (!anyTile) {
        engine().log.Write("The saved 2048 board holds no tile; a new game starts");
        return false;
    }
    sampleArray = *values;
    return true;
}

void GameManager2048::Report(nlohmann::json& state) const {
    nlohmann::json grid = nlohmann::json::array();
    for (int row = 0; row < Globals::Rows; ++row) {
        nlohmann::json line = nlohmann::json::array();
        for (int column = 0; column < Globals::Columns; ++column) {
            const auto* cell = matrix ? &matrix->Matrix()(row, column) : nullptr;
            line.push_back(cell && *cell ? (*cell)->Value : 0);
        }
        grid.push_back(line);
    }
    state["game2048"] = {{"grid", grid},        {"score", matrix ? matrix->Score() : 0},
                         {"hScore", hScore},    {"isGameOver", isGameOver},
                         {"isMove", isMove},    {"numberCell", matrix ? matrix->TileCount() : 0},
                         {"view", ReportView()}};
}

// What the board shows, for checks that the picture agrees with the grid: every shown tile, the
// object each grid cell refers to, and where each cell is.
nlohmann::json GameManager2048::ReportView() const {
    auto point = [](Vec3 p) { return nlohmann::json::array({p.x, p.y}); };
    auto text = [](const SceneObject& tile) {
        const TextMesh* mesh = tile.GetInChildren<TextMesh>(true);
        return mesh ? mesh->text : std::string();
    };
    nlohmann::json shownTiles = nlohmann::json::array();
    if (board) {
        for (const auto& child : board->object().children())
            if (child->activeInHierarchy() && child->name == GO.name)
                shownTiles.push_back({{"text", text(*child)}, {"at", point(child->position())}});
    }
    const ObjectPool::Pool* pool = engine().pool.Find(kPool);
    nlohmann::json cells = nlohmann::json::array();
    nlohmann::json objects = nlohmann::json::array();
    for (int row = 0; row < Globals::Rows; ++row) {
        nlohmann::json cellLine = nlohmann::json::array();
        nlohmann::json objectLine = nlohmann::json::array();
        for (int column = 0; column < Globals::Columns; ++column) {
            cellLine.push_back(point(object().position() + getCellPos(row, column)));
            const auto* cell = matrix ? &matrix->Matrix()(row, column) : nullptr;
            const auto shown = cell && *cell ? tiles.find((*cell)->GO) : tiles.end();
            const SceneObject* tile = shown != tiles.end() ? shown->second.get() : nullptr;
            if (!tile) {
                objectLine.push_back(nullptr);
                continue;
            }
            objectLine.push_back({{"text", text(*tile)},
                                  {"at", point(tile->position())},
                                  {"shown", tile->activeInHierarchy()},
                                  {"out", pool && pool->IsOut(tile)}});
        }
        cells.push_back(cellLine);
        objects.push_back(objectLine);
    }
    return {{"settled", !isMove && !engine().tweens.Running()},
            {"tiles", shownTiles},
            {"cells", cells},
            {"objects", objects}};
}

// ---- presentation ----

void GameManager2048::Config() {
    layout = BoardLayout::Config(Context::screenW, Context::screenH, BlankSpriteWidth());
    board->size = {layout.boardSize.x, layout.boardSize.y};
    board->object().SetPosition(ToVec3(layout.boardPosition));
}

// A template here is a builder, so its sprite is read off an object it built: one taken from the
// pool and handed straight back, for the background cells to reuse.
float GameManager2048::BlankSpriteWidth() {
    SceneObject& probe = engine().pool.Take(kPool, blankGO, &object());
    const float width = probe.Get<SpriteRenderer>()->spriteSize.x;
    engine().pool.Find(kPool)->Return(probe);
    return width;
}

void GameManager2048::InitialPositionBackgroundSprites() {
    for (int row = 0; row < Globals::Rows; ++row) {
        for (int column = 0; column < Globals::Columns; ++column) {
            SceneObject& cell = engine().pool.Take(kPool, blankGO, &board->object());
            cell.SetPosition(object().position() + getCellPos(row, column));
            cell.localScale = {layout.cellScale, layout.cellScale, 1};
            cell.name = "C:" + std::to_string(row) + ":" + std::to_string(column);
        }
    }
}

Vec3 GameManager2048::getCellPos(int row, int col) const {
    return ToVec3(layout.getCellPos(row, col, ZIndex));
}

void GameManager2048::SetValue(int value, SceneObject& newGo) const {
    ShowValue(newGo, value, colorValue);
    if (auto* animator = newGo.GetInChildren<AnimationTrigger>(true))
        animator->SetTrigger("Appear");
}

SceneObject& GameManager2048::TakeTile(int value, Vec3 world) {
    SceneObject& tile = engine().pool.Take(kPool, GO, &board->object());
    tile.SetPosition(world);
    SetValue(value, tile);
    const float s = layout.cellScale;
    tile.localScale = {s * kPopFrom, s * kPopFrom, 1};
    engine().tweens.ScaleTo(tile, {s, s, s}, Globals::AnimationDuration);
    return tile;
}

const Prefab& GameManager2048::GetGOBasedOnValue(int value) {
    // Every object made from the template from now on shows the value.
    GO.build = [build = GO.build, value, colors = colorValue](SceneObject& tile) {
        build(tile);
        ShowValue(tile, value, colors);
    };
    return GO;
}

}  // namespace game2048
