// The 2048 game controller: new game and restore, moves, scoring, end of game, continue, saving,
// and the board on screen with its tile animations.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "game2048/BoardLayout.h"
#include "game2048/GameState.h"
#include "game2048/IInputDetector.h"
#include "game2048/RulesGame.h"
#include "game2048/SavedBoard.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/ObjectPool.h"
#include "platform/Picture.h"
#include "platform/Ref.h"
#include "platform/StateReporter.h"
#include "shell/AdService.h"

class SceneObject;
class SpriteRenderer;
class UIText;

namespace game2048 {

// Lives in the board panel: every showing of the panel restores the saved board or starts a new
// game. The scene keeps this object at the world origin, and the backdrop `board` before it in
// the panel, so the backdrop is shown when the enable step puts tiles on it.
class GameManager2048 : public Behaviour, public StateReporter {
  public:
    using Tile = Ref<SceneObject>;

    // Scene data. Both templates carry a BaseObject with the pool name "Cell".
    Prefab blankGO;                      // background cell
    std::vector<Color> colorValue;       // tile colour per value, entry Value - 1
    Prefab GO;                           // tile: sprite, text mesh and "Appear" animation
    SoundClip soundObj;                  // played whenever a tile is created
    SoundClip soundGameOver;             // played when the game is handed to the screen flow
    SpriteRenderer* board = nullptr;     // backdrop drawn at the board's size; cells hang below it
    SceneObject* cellHolders = nullptr;  // nothing reads it
    UIText* ScoreText = nullptr;
    UIText* HScoreText = nullptr;
    UIText* DebugText = nullptr;  // nothing writes it
    UIText* TextPoint = nullptr;  // nothing reads it
    float distance = 0.109f;      // nothing reads it
    int ZIndex = 0;               // depth added to every cell position

    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnAppQuit() override;

    // A new game: two "1" tiles, score 0, saved at once.
    void Initialize();
    // Bound to the accept control of the continue offer.
    void ContinueWithAds();
    // Finished grants the continue (bottom row emptied); any other outcome ends the game.
    void HandleResult(ShowResult result);
    // Bound to the restart controls: full-screen ad, then a new game.
    void Restart();
    // Board text, continue flag, best score and score.
    void SaveData();
    // Reads the saved board into sampleArray; false when there is none, it is malformed, or it
    // holds no tile.
    bool LoadData();
    // Makes the tile template show `value` (text and colour) from now on, and returns it.
    const Prefab& GetGOBasedOnValue(int value);

    void Report(nlohmann::json& state) const override;
    nlohmann::json ReportView() const;

  private:
    using Record = RulesGame::Record;

    void CreateNewItem(int value, std::optional<int> row = std::nullopt,
                       std::optional<int> column = std::nullopt);
    // Shows the score and the best score, and saves.
    void UpdateScore();
    void CheckGameOver();
    void Continue();
    Sequence AnimateItems(std::vector<Record> movementDetails);
    Sequence IEGameOver();
    void Restore();
    void FinishMove();
    void HideTiles();
    void NewGrid();

    // Presentation.
    void Config();
    float BlankSpriteWidth();
    void InitialPositionBackgroundSprites();
    Vec3 getCellPos(int row, int col) const;
    void SetValue(int value, SceneObject& newGo) const;
    SceneObject& TakeTile(int value, Vec3 world);

    GameState gameState = GameState::Playing;
    std::optional<RulesGame> matrix;  // the rules state; a new one for every game and restore
    // The object showing each tile of the grid, by the tile's number; view state only.
    std::unordered_map<RulesGame::Tile, Tile> tiles;
    IInputDetector* inputDetector = nullptr;
    int hScore = 0;
    // screenW, screenH, cellSizeWidth, cellSizeHeight, cellSize, spacing, paddingLeft,
    // paddingBottom and cellScale of the current showing.
    BoardLayout layout;
    bool isGameOver = false;
    bool isMove = false;
    SavedBoard::Values sampleArray{};
};

}  // namespace game2048
