// The block puzzle board controller: the game's lifecycle and storage, the tray deal, the
// on-screen board with its clear animations and sounds, around the board rules of BP_Board.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "blockpuzzle/BP_BlockPatterns.h"
#include "blockpuzzle/BP_Board.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/ObjectPool.h"
#include "platform/Picture.h"
#include "platform/Ref.h"
#include "platform/StateReporter.h"
#include "shell/AdService.h"

class BP_BlockController;
class SceneObject;
class SpriteRenderer;
class UIText;

class BP_GameController : public Behaviour, public StateReporter {
  public:
    static constexpr int boardSize = BP_Board::boardSize;

    // Scene settings.
    const BP_BlockPatterns* blockPatterns = nullptr;  // the play list
    Prefab blockController;                           // a piece (BP_BlockController), pool "Block"
    Prefab cellBoardTemplate;        // a board cell: sprite and BP_BoardCellController, pool "Cell"
    Prefab effectScore;              // a particle burst per cleared cell, pool "Effect"
    std::array<Vec3, 3> blockPos{};  // resting place of the pieces in tray slots 0 to 2
    std::vector<Color> cellColors;   // piece colours; a cell holding k shows cellColors[k - 1]
    Color boardColor;                // an empty cell
    Color colorDrop;                 // a cell marked by the placement test
    SoundClip soundDrop;
    SoundClip soundScore;
    SoundClip soundSpawn;
    SoundClip soundGameOver;
    UIText* textPoint = nullptr;  // line bonus and the out-of-moves message
    // A bar laid over each row or column that the held piece would complete; none if empty.
    Prefab lineHighlight;
    Vec3 messagePosition;  // where "No Move Left" shows (world)
    UIText* textScore = nullptr;
    UIText* textScoreGameOver = nullptr;
    UIText* textHScore = nullptr;
    float percentBoardSizeHorizontal = 0.9f;
    float percentBoardSizeVertical = 0.5f;

    // The tray: a slot keeps its piece after the piece is placed (it is then inactive).
    std::array<Ref<BP_BlockController>, 3> spawnedBlocks;
    int numberBlockDrop = 0;  // pieces placed from the current tray
    // From "No Move Left" until a continue is granted or a new game starts: a lost board is
    // never stored, so leaving, quitting or a kill cannot bring it back.
    bool isGameOver = false;
    Ref<BP_BlockController> currentBlock;  // the piece being dragged, at most one

    BP_GameController();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnAppQuit() override;

    // Lifecycle and storage.
    void Init();
    bool LoadData();
    void SaveData();
    void SpawnBlocks();
    void Restart();
    void ClearBoard();
    void ContinueWithAds();
    void HandleResult(ShowResult result);
    void Continue();

    // Presentation.
    void DrawBoard();
    float GetCellSize() const { return _cellSize; }
    // World centre of board cell (r, c).
    Vec3 CellCentre(BP_CellPos cell) const;
    void PlaySoundDrop();
    void PlaySoundScore();
    void PlaySoundSpawn();

    // The rules as the pieces use them. `pos` is the world centre of the shape's top-left cell.
    bool CheckBoardAtPos(Vec3 pos, const BP_BlockShape& value);
    void ClearColor();
    void DropBlock(int colorCode, int index);
    void CheckGameOver();

    const BP_Board& GetBoard() const { return board; }
    void Report(nlohmann::json& state) const override;

  private:
    Sequence IEGameOver();
    Sequence IEScoreRow(int r);
    Sequence IEScoreColumn(int c);
    Sequence IEScoreLine(std::array<BP_CellPos, boardSize> line);

    SpriteRenderer* CellSprite(BP_CellPos cell) const;
    // What the board says a cell shows: marked, filled in its colour, or empty.
    Color CellColor(BP_CellPos cell) const;
    void Paint(BP_CellPos cell);
    void PaintAll();
    // The label at `at` (world); points rise a little while they show, a message stays.
    void ShowPoint(const std::string& text, Vec3 at, bool rise);
    void HidePoint();
    // The middle of the lines a drop cleared, where their points show.
    Vec3 LinesCentre(const BP_DropResult& result) const;
    // Lights up the rows and columns that the marked cells would complete if the held piece
    // `fits` where they are; otherwise none.
    void ShowLinesToClear(bool fits);
    void ShowScore();

    BP_Board board;
    float _screenW = 0;
    float _screenH = 0;
    float _cellSize = 0;
    float paddingLeft = 0;
    float paddingTop = 0;
    std::array<std::array<SceneObject*, boardSize>, boardSize> _cellObjs{};
    std::array<SceneObject*, 2 * boardSize> _lineBars{};  // rows, then columns
};
