// Board controller. The board values live in BP_Board; this file keeps the cells on screen in
// step with them: every repaint asks the board what the cell shows now, so a clear animation
// that passes a cell refilled meanwhile leaves the new colour.
#include "blockpuzzle/BP_GameController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "blockpuzzle/BP_BlockController.h"
#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "shell/Context.h"
#include "shell/ContinueOffer.h"
#include "shell/DataManager.h"
#include "shell/SceneController.h"
#include "shell/SoundManager.h"

namespace {

constexpr double kCellClearSeconds = 0.05;
constexpr double kGameOverSeconds = 1.5;
constexpr int kContinueRows = 3;
constexpr float kPointRise = 0.6f;  // world units the points label rises while it shows
constexpr float kPointRiseSeconds = 1.0f;

void SetText(UIText* text, const std::string& value) {
    if (text) text->text = value;
}

std::string Hex(Color c) {
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b),
                  byte(c.a));
    return buffer;
}

}  // namespace

BP_GameController::BP_GameController()
    : board([this](const std::string& line) { engine().log.Write(line); }) {}

// ---- lifecycle ----

void BP_GameController::OnCreate() {
    board.SetHScore(DataManager::HScore());
}

void BP_GameController::OnEnable() {
    Init();
    DrawBoard();
    isGameOver = false;
    if (LoadData()) {
        for (int r = 0; r < boardSize; ++r)
            for (int c = 0; c < boardSize; ++c)
                if (board.CellAt(r, c) != 0) Paint({r, c});
        board.SetScore(DataManager::Score());
    } else {
        // Nothing to restore is a new game (the last one was lost, or none was played): its own
        // score, and its own continue.
        board.SetScore(0);
        Context::canContinue = true;
    }
    ShowScore();
    SpawnBlocks();
}

void BP_GameController::OnDisable() {
    // Leaving the board keeps the game as it is now, as quitting does; otherwise showing it
    // again would bring back an older stored board.
    SaveData();
}

void BP_GameController::OnAppQuit() {
    SaveData();
}

void BP_GameController::Init() {
    if (!Context::isInit) Context::Init();
    _screenW = Context::screenW;
    _screenH = Context::screenH;
    board.ClearBoard();
    _cellObjs = {};
    SetText(textHScore, std::to_string(DataManager::HScore()));
    HidePoint();
}

bool BP_GameController::LoadData() {
    std::string data = DataManager::BoardData();
    std::string error;
    if (board.LoadData(data, static_cast<int>(cellColors.size()), error)) return true;
    if (!data.empty()) engine().log.Write("Stored board rejected, starting an empty one: " + error);
    return false;
}

void BP_GameController::SaveData() {
    DataManager::BoardData(isGameOver ? "" : board.GetBoardData());
    DataManager::CanContinue(Context::canContinue);
    DataManager::HScore(board.GetHScore());
    DataManager::Score(board.GetScore());
}

void BP_GameController::SpawnBlocks() {
    for (auto& slot : spawnedBlocks)
        if (slot) slot->object().SetActive(false);
    int numberPatterns = static_cast<int>(blockPatterns->blockPatterns.size());
    for (int i = 0; i < 3; ++i) {
        auto slot = static_cast<size_t>(i);
        auto pattern = static_cast<size_t>(engine().random.Range(0, numberPatterns));
        SceneObject& piece = engine().pool.Take("Block", blockController, object().parent());
        auto* block = piece.Get<BP_BlockController>();
        // The piece draws its colour next, so shape and colour draws alternate slot by slot.
        block->SetData(i, blockPatterns->blockPatterns[pattern].text, blockPos[slot]);
        spawnedBlocks[slot] = block;
        numberBlockDrop = 0;
    }
    PlaySoundSpawn();
    if (object().activeInHierarchy()) CheckGameOver();
}

void BP_GameController::Restart() {
    // A game-over sequence still waiting must not end the new game.
    StopAllSequences();
    Context::canContinue = true;
    isGameOver = false;
    HidePoint();
    ClearBoard();
    SpawnBlocks();
    board.SetScore(0);
    ShowScore();
}

void BP_GameController::ClearBoard() {
    board.ClearBoard();
    PaintAll();
}

Sequence BP_GameController::IEGameOver() {
    // Stored at once (the score's write flushes the erase with it), so a kill before the end
    // panel cannot bring the lost board back; the end panel shows the stored score.
    DataManager::BoardData("");
    DataManager::Score(board.GetScore());
    co_await WaitForSeconds(kGameOverSeconds);
    engine().log.Write("Game Over");
    if (auto* scene = engine().FindFirst<SceneController>()) scene->GameOver();
    SoundManager::Instance()->PlaySound(soundGameOver);
}

void BP_GameController::ContinueWithAds() {
    ContinueOffer::ContinueWithAds(*this, [this](ShowResult result) { HandleResult(result); });
}

void BP_GameController::HandleResult(ShowResult result) {
    ContinueOffer::HandleResult(engine(), result, [this] {
        isGameOver = false;
        Continue();
        SaveData();
        // A tray that still fits nowhere would leave the player without a move and without an
        // end.
        CheckGameOver();
    });
}

void BP_GameController::Continue() {
    board.Continue();
    for (int r = 0; r < kContinueRows; ++r)
        StartSequence(IEScoreRow(r));
}

// ---- presentation ----

void BP_GameController::DrawBoard() {
    constexpr int N = boardSize;
    _cellSize = std::min(percentBoardSizeHorizontal * _screenW / N,
                         percentBoardSizeVertical * _screenH / N);
    paddingLeft = _cellSize * (N - 1) * -0.5f;
    paddingTop = _cellSize * (N * 0.5f - 0.5f);
    board.SetLayout(_cellSize, paddingLeft, paddingTop);
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            SceneObject& cell = engine().pool.Take("Cell", cellBoardTemplate, &object());
            auto* sprite = cell.Get<SpriteRenderer>();
            float cellScale = sprite ? _cellSize / sprite->size.x : 1.0f;
            cell.localScale = {cellScale, cellScale, 1};
            cell.SetPosition({paddingLeft + c * _cellSize, paddingTop - r * _cellSize, 0});
            cell.name = "C_" + std::to_string(r) + "_" + std::to_string(c);
            // Cells taken again from the pool still show their last colour.
            if (sprite) sprite->color = boardColor;
            _cellObjs[static_cast<size_t>(r)][static_cast<size_t>(c)] = &cell;
        }
    }
}

Vec3 BP_GameController::CellCentre(BP_CellPos cell) const {
    return {paddingLeft + cell.col * _cellSize, paddingTop - cell.row * _cellSize, 0};
}

SpriteRenderer* BP_GameController::CellSprite(BP_CellPos cell) const {
    SceneObject* o = _cellObjs[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.col)];
    return o ? o->Get<SpriteRenderer>() : nullptr;
}

Color BP_GameController::CellColor(BP_CellPos cell) const {
    const auto& marked = board.GetMarkedCells();
    if (std::find(marked.begin(), marked.end(), cell) != marked.end()) return colorDrop;
    int k = board.CellAt(cell.row, cell.col);
    return k == 0 ? boardColor : cellColors[static_cast<size_t>(k - 1)];
}

void BP_GameController::Paint(BP_CellPos cell) {
    if (auto* sprite = CellSprite(cell)) sprite->color = CellColor(cell);
}

void BP_GameController::PaintAll() {
    for (int r = 0; r < boardSize; ++r)
        for (int c = 0; c < boardSize; ++c)
            Paint({r, c});
}

Sequence BP_GameController::IEScoreRow(int r) {
    std::array<BP_CellPos, boardSize> line;
    for (int i = 0; i < boardSize; ++i)
        line[static_cast<size_t>(i)] = {r, i};
    return IEScoreLine(line);
}

Sequence BP_GameController::IEScoreColumn(int c) {
    std::array<BP_CellPos, boardSize> line;
    for (int i = 0; i < boardSize; ++i)
        line[static_cast<size_t>(i)] = {i, c};
    return IEScoreLine(line);
}

Sequence BP_GameController::IEScoreLine(std::array<BP_CellPos, boardSize> line) {
    // The colours the cells had when the line went, so a burst keeps the colour of the piece
    // that filled its cell even where a crossing line has passed first.
    std::array<Color, boardSize> colors;
    for (size_t i = 0; i < line.size(); ++i) {
        SpriteRenderer* sprite = CellSprite(line[i]);
        colors[i] = sprite ? sprite->color : boardColor;
    }
    for (size_t i = 0; i < line.size(); ++i) {
        co_await WaitForSeconds(kCellClearSeconds);
        SceneObject& effect = engine().pool.Take("Effect", effectScore, &object());
        effect.SetPosition(
            {paddingLeft + line[i].col * _cellSize, paddingTop - line[i].row * _cellSize, 0});
        if (auto* burst = effect.Get<ParticleBurst>()) {
            burst->startColor = colors[i];
            burst->Play();
        }
        Paint(line[i]);
    }
}

void BP_GameController::PlaySoundDrop() {
    SoundManager::Instance()->PlaySound(soundDrop);
}

void BP_GameController::PlaySoundScore() {
    SoundManager::Instance()->PlaySound(soundScore);
}

void BP_GameController::PlaySoundSpawn() {
    SoundManager::Instance()->PlaySound(soundSpawn);
}

void BP_GameController::ShowPoint(const std::string& text, Vec3 at, bool rise) {
    if (!textPoint) return;
    textPoint->text = text;
    SceneObject& label = textPoint->object();
    // Hidden and shown again, so a label that hides itself counts its time afresh.
    label.SetActive(false);
    label.SetPosition(at);
    label.SetActive(true);
    // A message holds still: its move replaces what is left of the last points' rise.
    Vec3 local = label.localPosition;
    engine().tweens.MoveTo(label, {local.x, local.y + (rise ? kPointRise : 0), local.z},
                           kPointRiseSeconds);
}

Vec3 BP_GameController::LinesCentre(const BP_DropResult& result) const {
    auto mean = [](const std::vector<int>& lines) {
        float sum = 0;
        for (int line : lines)
            sum += static_cast<float>(line);
        return sum / static_cast<float>(lines.size());
    };
    float x = result.cols.empty() ? 0 : paddingLeft + mean(result.cols) * _cellSize;
    float y = result.rows.empty() ? 0 : paddingTop - mean(result.rows) * _cellSize;
    return {x, y, 0};
}

void BP_GameController::ShowLinesToClear(bool fits) {
    if (lineHighlight.name.empty()) return;
    const auto& marked = board.GetMarkedCells();
    auto taken = [&](int r, int c) {
        return board.CellAt(r, c) != 0 ||
               std::find(marked.begin(), marked.end(), BP_CellPos{r, c}) != marked.end();
    };
    for (int i = 0; i < 2 * boardSize; ++i) {
        bool row = i < boardSize;
        int line = row ? i : i - boardSize;
        bool full = fits && !marked.empty();
        for (int k = 0; k < boardSize && full; ++k)
            full = row ? taken(line, k) : taken(k, line);
        SceneObject*& bar = _lineBars[static_cast<size_t>(i)];
        if (!full) {
            if (bar) bar->SetActive(false);
            continue;
        }
        if (!bar) bar = &engine().Instantiate(lineHighlight, &object());
        float length = _cellSize * boardSize;
        bar->localScale = row ? Vec3{length, _cellSize, 1} : Vec3{_cellSize, length, 1};
        bar->SetPosition(row ? Vec3{0, paddingTop - line * _cellSize, 0}
                             : Vec3{paddingLeft + line * _cellSize, 0, 0});
        bar->SetActive(true);
    }
}

// A label still up from the last game (it hides itself only while it is shown) must not
// appear over the next one.
void BP_GameController::HidePoint() {
    if (textPoint) textPoint->object().SetActive(false);
}

void BP_GameController::ShowScore() {
    std::string score = std::to_string(board.GetScore());
    SetText(textScore, score);
    SetText(textScoreGameOver, score);
}

// ---- rules ----

bool BP_GameController::CheckBoardAtPos(Vec3 pos, const BP_BlockShape& value) {
    bool result = board.CheckBoardAtPos(pos.x, pos.y, value);
    for (BP_CellPos cell : board.GetUnmarkedCells())
        Paint(cell);
    for (BP_CellPos cell : board.GetMarkedCells())
        Paint(cell);
    ShowLinesToClear(result);
    return result;
}

void BP_GameController::ClearColor() {
    board.ClearColor();
    for (BP_CellPos cell : board.GetUnmarkedCells())
        Paint(cell);
    ShowLinesToClear(false);
    PlaySoundDrop();
}

void BP_GameController::DropBlock(int colorCode, int index) {
    PlaySoundDrop();
    BP_DropResult result = board.DropBlock(colorCode, index);
    ShowLinesToClear(false);
    // Cells of completed lines keep the piece colour until their animation passes them.
    Color color = cellColors[static_cast<size_t>(colorCode)];
    for (BP_CellPos cell : result.cells)
        if (auto* sprite = CellSprite(cell)) sprite->color = color;
    for (int r : result.rows)
        StartSequence(IEScoreRow(r));
    for (int c : result.cols)
        StartSequence(IEScoreColumn(c));
    if (result.combo >= 1) {
        ShowPoint("+" + std::to_string(result.bonus), LinesCentre(result), true);
        PlaySoundScore();
    }
    ShowScore();
    if (result.newHScore) SetText(textHScore, std::to_string(board.GetHScore()));

    ++numberBlockDrop;
    if (numberBlockDrop == 3)
        SpawnBlocks();
    else
        CheckGameOver();
    // Every drop is kept at once, so a kill loses at most the drop under way.
    SaveData();
}

void BP_GameController::CheckGameOver() {
    std::array<BP_TraySlot, 3> slots;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (BP_BlockController* piece = spawnedBlocks[i].get())
            slots[i] = {&piece->GetValue(), piece->object().activeInHierarchy()};
    }
    if (!board.CheckGameOver(slots)) return;
    isGameOver = true;
    ShowPoint("No Move Left", messagePosition, false);
    StartSequence(IEGameOver());
}

// ---- dump ----

void BP_GameController::Report(nlohmann::json& state) const {
    nlohmann::json rows = nlohmann::json::array();
    nlohmann::json cells = nlohmann::json::array();
    bool drawn = _cellObjs[0][0] != nullptr;
    for (int r = 0; r < boardSize; ++r) {
        nlohmann::json values = nlohmann::json::array();
        nlohmann::json colors = nlohmann::json::array();
        for (int c = 0; c < boardSize; ++c) {
            values.push_back(board.CellAt(r, c));
            if (SpriteRenderer* sprite = CellSprite({r, c})) colors.push_back(Hex(sprite->color));
        }
        rows.push_back(values);
        if (drawn) cells.push_back(colors);
    }
    nlohmann::json tray = nlohmann::json::array();
    for (const auto& slot : spawnedBlocks) {
        const BP_BlockController* piece = slot.get();
        if (!piece) {
            tray.push_back(nullptr);
            continue;
        }
        Vec3 p = piece->object().position();
        tray.push_back({{"id", piece->id},
                        {"text", piece->GetData()},
                        {"colorCode", piece->GetColorCode()},
                        {"active", piece->object().activeInHierarchy()},
                        {"enabled", piece->IsEnable()},
                        {"x", p.x},
                        {"y", p.y}});
    }
    nlohmann::json marked = nlohmann::json::array();
    for (BP_CellPos cell : board.GetMarkedCells())
        marked.push_back({cell.row, cell.col});
    const BP_BlockController* held = currentBlock.get();
    state["blockpuzzle"] = {{"board", rows},
                            {"cells", cells},
                            {"score", board.GetScore()},
                            {"hScore", board.GetHScore()},
                            {"numberBlockDrop", numberBlockDrop},
                            {"isGameOver", isGameOver},
                            {"cellSize", _cellSize},
                            {"paddingLeft", paddingLeft},
                            {"paddingTop", paddingTop},
                            {"tray", tray},
                            {"held", held ? nlohmann::json(held->id) : nlohmann::json(nullptr)},
                            {"marked", marked}};
}
