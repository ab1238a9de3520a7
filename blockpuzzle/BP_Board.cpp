// Block puzzle board rules.
#include "blockpuzzle/BP_Board.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "blockpuzzle/BP_Text.h"

namespace {

// A stored score may be anything up to the largest int; points past it stop there instead of
// wrapping negative.
int SaturatingAdd(int score, int points) {
    // The limit is compared with max - points because score + points could itself overflow. This
    // needs points of zero or more, which both callers pass.
    return score > std::numeric_limits<int>::max() - points ? std::numeric_limits<int>::max()
                                                            : score + points;
}

constexpr int N = BP_Board::boardSize;

// Anchors this far out are off the board whatever the shape; clamping keeps the int
// conversion defined for any pointer position (also NaN from an unset layout).
constexpr float kFarOff = 1.0e6f;
constexpr int kFarOffCells = 1000000;

int NearestEven(float v) {
    // Written as a negated "less than" because NaN fails every comparison: it enters this branch,
    // fails v > 0 too and becomes -1000000.
    if (!(std::fabs(v) < kFarOff)) return v > 0.0f ? kFarOffCells : -kFarOffCells;
    // Default rounding mode: an exact half goes to the even integer.
    return static_cast<int>(std::nearbyint(v));
}

// A signed decimal 32-bit integer with white space around it.
bool ParseInt(std::string_view s, int& out) {
    s = BP_Trim(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    long long v = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
        // Checked after each digit, so v cannot overflow however long the text is. 2147483648
        // passes here because it is valid after a minus sign; the test below rejects it without
        // one.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > 2147483647LL) return false;
    out = static_cast<int>(v);
    return true;
}

// A short, printable excerpt of a rejected value for the log line.
std::string Excerpt(std::string_view s) {
    constexpr size_t kMax = 16;
    std::string out;
    // Unprintable characters become "?", so a damaged value cannot break up the log line. A
    // 20-character value shows its first 16 and then "...".
    for (char ch : s.substr(0, kMax))
        out += (ch >= 0x20 && ch < 0x7f) ? ch : '?';
    if (s.size() > kMax) out += "...";
    return out;
}

}  // namespace

BP_Board::BP_Board(LogSink log) : _log(std::move(log)) {
    // A drag frame must not allocate: a piece never marks more cells than the board has.
    listCellMark.reserve(N * N);
    listCellUnmark.reserve(N * N);
}

void BP_Board::SetLayout(float cellSize, float left, float top) {
    _cellSize = cellSize;
    paddingLeft = left;
    paddingTop = top;
}

int BP_Board::CellAt(int r, int c) const {
    return _boardCells.at(r).at(c);
}

bool BP_Board::GetCell(int r, int c) {
    // The range test must come before the cell is read, as a far-off anchor gives indexes around a
    // million.
    if (r < 0 || r >= N || c < 0 || c >= N) return false;
    if (_boardCells[r][c] != 0) return false;
    listCellMark.push_back({r, c});
    return true;
}

bool BP_Board::CheckBoardAtPos(float x, float y, const BP_BlockShape& shape) {
    // Swapping passes the last marks on for repainting and recycles both reserved buffers, so a
    // drag frame allocates nothing.
    listCellUnmark.swap(listCellMark);
    listCellMark.clear();
    // World y grows upwards while rows count downwards, hence the reversed subtraction. With cell
    // size 1 and paddingLeft -4.5, x = -2.3 is 2.2 cells from the left and gives column 2.
    int r0 = NearestEven((paddingTop - y) / _cellSize);
    int c0 = NearestEven((x - paddingLeft) / _cellSize);
    bool result = true;
    for (int i = 0; i < shape.row; ++i) {
        for (int j = 0; j < shape.col; ++j) {
            // Every filled cell is tested, so the free ones stay marked after a failure.
            if (shape.At(i, j) == 1) result = GetCell(r0 + i, c0 + j) && result;
        }
    }
    return result;
}

void BP_Board::ClearColor() {
    listCellUnmark.swap(listCellMark);
    listCellMark.clear();
}

// Works from the marks left by the last CheckBoardAtPos and does not test the cells again. The
// marks are copied into the result before they are cleared, since CheckMap finds the touched lines
// from that copy.
BP_DropResult BP_Board::DropBlock(int colorCode, int index) {
    BP_DropResult result;
    lastBlock = index;
    result.cells = listCellMark;
    // Stored one higher than the colour code because 0 means empty.
    for (const BP_CellPos& cell : listCellMark)
        _boardCells[cell.row][cell.col] = colorCode + 1;
    // One point per cell placed; line points are added separately in CheckMap.
    _score = SaturatingAdd(_score, static_cast<int>(listCellMark.size()));
    listCellMark.clear();
    listCellUnmark.clear();
    CheckMap(result);
    return result;
}

// Only rows and columns touched by the drop can have become full, so just those are tested, each
// once. The order is find, score, then empty. Two lines at once give factor 3 and a bonus of 30.
void BP_Board::CheckMap(BP_DropResult& result) {
    std::vector<int> listRow;
    std::vector<int> listCol;
    for (const BP_CellPos& cell : result.cells) {
        if (std::find(listCol.begin(), listCol.end(), cell.col) == listCol.end()) {
            listCol.push_back(cell.col);
        }
        if (std::find(listRow.begin(), listRow.end(), cell.row) == listRow.end()) {
            listRow.push_back(cell.row);
        }
    }
    for (int r : listRow)
        CheckRow(r, result);
    for (int c : listCol)
        CheckCol(c, result);

    result.bonus = ScoreCombo(result.combo) * 10;
    _score = SaturatingAdd(_score, result.bonus);
    // Runs after both the cell points and the bonus are in. Equalling the best score does not
    // count as a new one.
    if (_score > _hScore) {
        _hScore = _score;
        result.newHScore = true;
    }
    // Lines are all found before any is emptied, so a crossing cell counts for both.
    for (int r : result.rows)
        _boardCells[r].fill(0);
    for (int c : result.cols) {
        for (auto& row : _boardCells)
            row[c] = 0;
    }
}

// The first empty cell ends the test with the result untouched; only a full row is logged, counted
// in combo and listed.
void BP_Board::CheckRow(int r, BP_DropResult& result) {
    for (int c = 0; c < N; ++c) {
        if (_boardCells[r][c] == 0) return;
    }
    if (_log) _log("Score at row: " + std::to_string(r));
    ++result.combo;
    result.rows.push_back(r);
}

void BP_Board::CheckCol(int c, BP_DropResult& result) {
    for (int r = 0; r < N; ++r) {
        if (_boardCells[r][c] == 0) return;
    }
    if (_log) _log("Score at col: " + std::to_string(c));
    ++result.combo;
    result.cols.push_back(c);
}

int BP_Board::ScoreCombo(int lines) {
    constexpr int last = static_cast<int>(scoreCombo.size()) - 1;
    if (lines <= 0) return 0;
    if (lines <= last) return scoreCombo[static_cast<size_t>(lines)];
    // Seven lines give 15 + (7 - 5) * (15 - 10) = 25.
    return scoreCombo[last] + (lines - last) * (scoreCombo[last] - scoreCombo[last - 1]);
}

bool BP_Board::isBlockAvailable(const BP_BlockShape& shape) const {
    // Covers just the anchors that keep the whole rectangle on the board: a shape three rows high
    // is tried at rows 0 to 7. A shape taller than the board makes the limit negative, so the loop
    // never runs and the answer is false.
    for (int r = 0; r <= N - shape.row; ++r) {
        for (int c = 0; c <= N - shape.col; ++c) {
            if (CheckBlockAtPos(r, c, shape)) return true;
        }
    }
    return false;
}

bool BP_Board::CheckBlockAtPos(int r, int c, const BP_BlockShape& shape) const {
    for (int i = 0; i < shape.row; ++i) {
        for (int j = 0; j < shape.col; ++j) {
            // Empty cells of the shape are skipped before any test, so they may lie over filled
            // board cells or past the edge.
            if (shape.At(i, j) == 0) continue;
            int br = r + i;
            int bc = c + j;
            if (br < 0 || br >= N || bc < 0 || bc >= N) return false;
            if (_boardCells[br][bc] != 0) return false;
        }
    }
    return true;
}

bool BP_Board::CheckGameOver(std::span<const BP_TraySlot> slots) const {
    // One active piece that fits is enough to go on. An empty span, or slots without an active
    // piece, counts as game over, so a new tray must be dealt before asking.
    for (const BP_TraySlot& slot : slots) {
        if (slot.shape != nullptr && slot.active && isBlockAvailable(*slot.shape)) return false;
    }
    return true;
}

void BP_Board::ClearBoard() {
    // Score, best score and lastBlock are left alone; a caller starting a new game sets the score
    // itself.
    _boardCells = Cells{};
    listCellMark.clear();
    listCellUnmark.clear();
}

void BP_Board::Continue() {
    for (int r = 0; r < 3; ++r)
        _boardCells[r].fill(0);
}

// Separators go only between values, never at the end, so LoadData splits the string back into
// exactly N rows of N values.
std::string BP_Board::GetBoardData() const {
    std::string data;
    for (int r = 0; r < N; ++r) {
        if (r > 0) data += ';';
        for (int c = 0; c < N; ++c) {
            if (c > 0) data += ':';
            data += std::to_string(_boardCells[r][c]);
        }
    }
    return data;
}

bool BP_Board::LoadData(const std::string& data, int numberColors, std::string& error) {
    // Emptied before any check, so each early return below leaves an empty board and not the
    // previous one.
    _boardCells = Cells{};
    if (data.empty()) {
        error = "no stored board";
        return false;
    }
    // Everything is read into a scratch copy first: a rejected string leaves no cell behind.
    Cells scratch{};
    std::vector<std::string_view> rows = BP_Split(data, ';');
    if (rows.size() != N) {
        error =
            "stored board has " + std::to_string(rows.size()) + " rows, not " + std::to_string(N);
        return false;
    }
    for (int r = 0; r < N; ++r) {
        std::vector<std::string_view> values = BP_Split(rows[r], ':');
        if (values.size() != N) {
            error = "stored board row " + std::to_string(r) + " has " +
                    std::to_string(values.size()) + " values, not " + std::to_string(N);
            return false;
        }
        for (int c = 0; c < N; ++c) {
            int value = 0;
            if (!ParseInt(values[c], value)) {
                error = "stored board row " + std::to_string(r) + " column " + std::to_string(c) +
                        " is not a number: \"" + Excerpt(values[c]) + "\"";
                return false;
            }
            // numberColors itself is allowed because colours are stored one higher: with 7
            // colours, 7 is the last one and 8 is rejected. Callers can then index their colour
            // table with value - 1.
            if (value < 0 || value > numberColors) {
                error = "stored board row " + std::to_string(r) + " column " + std::to_string(c) +
                        " holds " + std::to_string(value) + ", not a colour 0.." +
                        std::to_string(numberColors);
                return false;
            }
            scratch[r][c] = value;
        }
    }
    _boardCells = scratch;
    return true;
}
