// The ten-by-ten block puzzle board and its rules: placement test, drop, line clearing,
// scoring, the game-over test and the stored board string. No drawing: callers paint from
// the cell lists these operations return.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "blockpuzzle/BP_BlockShape.h"

struct BP_CellPos {
    int row = 0;
    int col = 0;

    bool operator==(const BP_CellPos&) const = default;
};

// What the game-over test needs to know about one tray slot.
struct BP_TraySlot {
    const BP_BlockShape* shape = nullptr;  // null: the slot holds no piece
    bool active = false;                   // the piece still waits in the tray
};

struct BP_DropResult {
    std::vector<BP_CellPos> cells;  // cells written, in marking order: paint in the piece colour
    std::vector<int> rows;          // full rows in the order found, already emptied: animate
    std::vector<int> cols;          // full columns likewise, after the rows
    int combo = 0;                  // number of full lines
    int bonus = 0;                  // line points; shown as "+" bonus when combo >= 1
    bool newHScore = false;         // the best score was raised to the score
};

class BP_Board {
  public:
    static constexpr int boardSize = 10;
    // Line bonus factor by lines completed in one drop; see ScoreCombo for six or more.
    static constexpr std::array<int, 6> scoreCombo = {0, 1, 3, 5, 10, 15};

    using Cells = std::array<std::array<int, boardSize>, boardSize>;
    using LogSink = std::function<void(const std::string&)>;

    // log receives one line per completed row or column.
    explicit BP_Board(LogSink log = {});

    // Board geometry in world units: the centre of cell (r, c) is at
    // (paddingLeft + c * cellSize, paddingTop - r * cellSize).
    void SetLayout(float cellSize, float paddingLeft, float paddingTop);

    // 0 empty, k >= 1 filled in colour k - 1. Throws std::out_of_range off the board.
    int CellAt(int r, int c) const;
    const Cells& GetBoardCells() const { return _boardCells; }

    int GetScore() const { return _score; }
    void SetScore(int score) { _score = score; }
    int GetHScore() const { return _hScore; }
    void SetHScore(int hScore) { _hScore = hScore; }
    // Tray slot of the piece placed last, -1 before any drop. Kept for the caller only:
    // the game-over test must not skip it, as a new deal may reuse that slot.
    int GetLastBlock() const { return lastBlock; }

    // Placement test for a piece whose top-left cell centre is at world (x, y). Moves the
    // previous marks to GetUnmarkedCells (repaint empty), then marks every free board cell
    // under a filled cell of the shape (GetMarkedCells, paint in the drop colour). True if
    // every filled cell lands on a free board cell.
    bool CheckBoardAtPos(float x, float y, const BP_BlockShape& shape);
    // Drops the marks: they all move to GetUnmarkedCells.
    void ClearColor();
    const std::vector<BP_CellPos>& GetMarkedCells() const { return listCellMark; }
    const std::vector<BP_CellPos>& GetUnmarkedCells() const { return listCellUnmark; }

    // Writes the marked cells in colour colorCode for the piece of tray slot index (call it
    // after a successful placement test), scores them, then clears the full lines they touch.
    BP_DropResult DropBlock(int colorCode, int index);

    // True if the shape fits with its whole rectangle on the board.
    bool isBlockAvailable(const BP_BlockShape& shape) const;
    // True if every filled cell of the shape, with its top-left cell at (r, c), is free.
    bool CheckBlockAtPos(int r, int c, const BP_BlockShape& shape) const;
    // True when the game is over: no slot holds an active piece that fits.
    bool CheckGameOver(std::span<const BP_TraySlot> slots) const;

    // Bonus factor for lines completed at once. Past the table each extra line adds the
    // table's last step (5), so more lines always pay more and nothing reads past the end.
    static int ScoreCombo(int lines);

    // Empties every cell and the marks (restart, new board).
    void ClearBoard();
    // The continue: empties rows 0 to 2.
    void Continue();

    // The stored board string: rows top first joined by ";", values joined by ":".
    std::string GetBoardData() const;
    // Empties the board, then installs the stored string if it is valid: exactly boardSize
    // rows of boardSize integers, each 0..numberColors. On rejection the board stays empty,
    // error says why, and false is returned.
    bool LoadData(const std::string& data, int numberColors, std::string& error);

  private:
    bool GetCell(int r, int c);
    void CheckMap(BP_DropResult& result);
    void CheckRow(int r, BP_DropResult& result);
    void CheckCol(int c, BP_DropResult& result);

    LogSink _log;
    Cells _boardCells{};
    float _cellSize = 1.0f;
    float paddingLeft = 0.0f;
    float paddingTop = 0.0f;
    std::vector<BP_CellPos> listCellMark;
    std::vector<BP_CellPos> listCellUnmark;
    int _score = 0;
    int _hScore = 0;
    int lastBlock = -1;
};
