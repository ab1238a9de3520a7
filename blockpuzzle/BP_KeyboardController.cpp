// A picked piece is the board's held piece, as under the pointer: a press on it hands it over to
// the pointer, and this controller lets it go.
#include "blockpuzzle/BP_KeyboardController.h"

#include <algorithm>
#include <array>
#include <limits>

#include "blockpuzzle/BP_BlockController.h"
#include "blockpuzzle/BP_GameController.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"

namespace {

// Keys act on one tray piece, which the game also records as its currentBlock, with _ghost as the
// board cell under the shape's top-left cell. Pick selects the piece through its own OnSelectBlock
// and chooses a starting cell, Move shifts _ghost and places the piece over it, and Drop or
// Release clears _picked and hands the piece back to its own code. Since the pointer or a new deal
// can take the piece at any time, Forget compares _picked with currentBlock on each frame and
// before a key is handled.
constexpr int N = BP_Board::boardSize;
constexpr double kShakeStepSeconds = 0.03;
constexpr std::array<float, 5> kShake = {0.08f, -0.08f, 0.05f, -0.05f, 0};  // world units

}  // namespace

void BP_KeyboardController::OnCreate() {
    _gameController = object().Get<BP_GameController>();
}

void BP_KeyboardController::OnFrame() {
    Forget();
}

void BP_KeyboardController::Forget() {
    BP_BlockController* piece = _picked.get();
    if (!piece || !_gameController) return;
    if (_gameController->currentBlock == piece && piece->object().activeInHierarchy()) return;
    StopAllSequences();
    SetAlpha(1);
    _picked = nullptr;
}

bool BP_KeyboardController::OnKey(const std::string& key) {
    BP_GameController* game = _gameController.get();
    if (!game || game->isGameOver) return false;
    // Checked here as well as in OnFrame, so a key cannot move or drop a piece that was taken
    // since the last frame.
    Forget();
    if (key == "1" || key == "2" || key == "3") {
        Pick(key[0] - '1');
        return true;
    }
    // With no piece picked, Enter picks one: a gamepad has no digits.
    if (key == "tab" || key == "shift-tab" || (!_picked && (key == "enter" || key == "space"))) {
        int slot = NextSlot(key == "shift-tab" ? -1 : 1);
        if (slot >= 0) Pick(slot);
        return true;
    }
    if (!_picked) return false;
    if (key == "left" || key == "right" || key == "up" || key == "down") {
        Move(key == "up" ? -1 : key == "down" ? 1 : 0, key == "left" ? -1 : key == "right" ? 1 : 0);
        return true;
    }
    if (key == "enter" || key == "space") {
        Drop();
        return true;
    }
    if (key == "back") {
        Release();
        return true;
    }
    return false;
}

int BP_KeyboardController::NextSlot(int step) const {
    // With nothing picked, the search starts just outside the tray: forward from -1 reaches slot 0
    // first, backward from 3 reaches slot 2.
    int from = _picked ? _picked->id : (step > 0 ? -1 : 3);
    for (int k = 1; k <= 3; ++k) {
        // The added 3 keeps the slot non-negative, as % keeps the sign in C++: from slot 0 with
        // step -1, -1 % 3 is -1, which becomes 2.
        int slot = ((from + step * k) % 3 + 3) % 3;
        const BP_BlockController* piece =
            _gameController->spawnedBlocks[static_cast<size_t>(slot)].get();
        if (piece && piece != _picked.get() && piece->object().activeInHierarchy() &&
            piece->IsEnable())
            return slot;
    }
    return -1;
}

void BP_KeyboardController::Pick(int slot) {
    BP_GameController& game = *_gameController;
    BP_BlockController* piece = game.spawnedBlocks[static_cast<size_t>(slot)].get();
    if (!piece || piece == _picked.get() || !piece->object().activeInHierarchy() ||
        !piece->IsEnable())
        return;
    // The game holds one piece at a time, so the old one goes back before the new one is selected.
    if (_picked) Release();
    piece->OnSelectBlock();
    if (game.currentBlock != piece) return;  // the pointer holds another piece
    _picked = piece;
    SetAlpha(kGhostAlpha);
    // It starts where it fits nearest the middle of the board, else in the middle.
    const BP_BlockShape& shape = piece->GetValue();
    // Odd leftovers round towards the top left: 5 spare rows give row 2.
    BP_CellPos middle{(N - shape.row) / 2, (N - shape.col) / 2};
    _ghost = middle;
    int best = std::numeric_limits<int>::max();
    for (int r = 0; r + shape.row <= N; ++r)
        for (int c = 0; c + shape.col <= N; ++c) {
            int d = std::abs(r - middle.row) + std::abs(c - middle.col);
            // The strict comparison keeps the first of equally near cells in row order, and the
            // placement test runs only for cells nearer than the best so far.
            if (d < best && game.GetBoard().CheckBlockAtPos(r, c, shape)) best = d, _ghost = {r, c};
        }
    // A zero step shifts nothing but puts the piece over the chosen cell.
    Move(0, 0);
}

void BP_KeyboardController::Move(int rows, int cols) {
    BP_BlockController& piece = *_picked;
    const BP_BlockShape& shape = piece.GetValue();
    // The limits keep the whole shape on the board: a shape 2 rows high stops at row N - 2, and
    // pushing on leaves it there. The shape must not be larger than the board, or the range would
    // be reversed.
    _ghost.row = std::clamp(_ghost.row + rows, 0, N - shape.row);
    _ghost.col = std::clamp(_ghost.col + cols, 0, N - shape.col);
    // A shake still running would write positions based on the old cell over the new one.
    StopAllSequences();
    piece.HoldAt(piece.CentreOver(_gameController->CellCentre(_ghost)));
}

void BP_KeyboardController::Drop() {
    BP_BlockController& piece = *_picked;
    // A refused drop keeps the piece picked, so the arrows can go on moving it.
    if (!piece.CanDrop()) {
        StopAllSequences();
        StartSequence(IEShake());
        return;
    }
    StopAllSequences();
    _picked = nullptr;
    piece.OnUnSelectBlock();
}

void BP_KeyboardController::Release() {
    BP_BlockController& piece = *_picked;
    StopAllSequences();
    // SetAlpha works on _picked, so it has to run before the reference is cleared.
    SetAlpha(1);
    _picked = nullptr;
    piece.PutBack();
}

void BP_KeyboardController::SetAlpha(float alpha) {
    BP_BlockController* piece = _picked.get();
    if (!piece) return;
    std::vector<SpriteRenderer*> cells;
    piece->object().GetAllInChildren(cells);
    for (SpriteRenderer* cell : cells)
        cell->color.a = alpha;
}

Sequence BP_KeyboardController::IEShake() {
    Vec3 at = _picked->object().position();
    for (float dx : kShake) {
        // Looked up again at each step, because the reference can become empty while the sequence
        // waits. Offsets count from the starting position and do not add up, so the final 0
        // returns the piece there.
        if (BP_BlockController* piece = _picked.get())
            piece->object().SetPosition(at + Vec3{dx, 0, 0});
        co_await WaitForSeconds(kShakeStepSeconds);
    }
}

void BP_KeyboardController::Report(nlohmann::json& state) const {
    // The ghost is added only when the game has already written its part of the state.
    if (!state.contains("blockpuzzle")) return;
    state["blockpuzzle"]["ghost"] =
        _picked ? nlohmann::json({_ghost.row, _ghost.col}) : nlohmann::json(nullptr);
}
