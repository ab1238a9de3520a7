// Piece drag and drop. Positions are world positions: the piece sits under the board panel.
#include "blockpuzzle/BP_BlockController.h"

#include <cmath>

#include "blockpuzzle/BP_BlockCellController.h"
#include "blockpuzzle/BP_GameController.h"
#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"

namespace {

constexpr float kSlideSeconds = 0.4f;
constexpr float kSlideSpeed = 10.0f;  // world units a second
constexpr float kLift = 0.5f;         // gap between the pointer and the held piece's lower edge

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (distance <= maxStep || distance == 0) return to;
    return from + d * (maxStep / distance);
}

// The local position that puts `object` at `world` under its parent.
Vec3 LocalAt(const SceneObject& object, Vec3 world) {
    const SceneObject* parent = object.parent();
    if (!parent) return world;
    Vec3 d = world - parent->position();
    Vec3 s = parent->lossyScale();
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

}  // namespace

void BP_BlockController::OnCreate() {
    _gameController = engine().FindFirst<BP_GameController>();
}

void BP_BlockController::OnEnable() {
    _isEnable = false;
    _timeOut = kSlideSeconds;
    if (touchArea) touchArea->enabled = false;
}

void BP_BlockController::OnDisable() {
    // A piece taken away while held (a restart from a panel) must let the board take another.
    if (!_isSelected) return;
    _isSelected = false;
    if (_gameController && _gameController->currentBlock == this)
        _gameController->currentBlock = nullptr;
}

void BP_BlockController::SetData(int index, const std::string& data, Vec3 pos) {
    id = index;
    _originPos = pos;
    object().SetPosition({pos.x, startPosY, pos.z});
    // The slide-in as a tween at the same speed, so a frugal desktop loop knows that
    // something moves and keeps drawing; the time-out below still ends it.
    Vec3 from = object().position();
    Vec3 to = MoveTowards(from, _originPos, kSlideSpeed * kSlideSeconds);
    Vec3 d = to - from;
    float seconds = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / kSlideSpeed;
    engine().tweens.MoveTo(object(), LocalAt(object(), to), seconds);
    _data = data;
    const std::vector<Color>& colors = _gameController->cellColors;
    _colorCode = engine().random.Range(0, static_cast<int>(colors.size()));
    Color color = colors[static_cast<size_t>(_colorCode)];
    _value = BP_BlockShape::Read(data);
    _row = _value.row;
    _col = _value.col;

    float paddingTop = cellSize * (_row * 0.5f - 0.5f);
    float paddingLeft = cellSize * (0.5f - _col * 0.5f);
    for (int i = 0; i < _row; ++i) {
        for (int j = 0; j < _col; ++j) {
            if (_value.At(i, j) != 1) continue;
            SceneObject& cell = engine().pool.Take("Block", cellTemplate, &object());
            auto* sprite = cell.Get<SpriteRenderer>();
            float cellScale = sprite ? cellSize / sprite->size.x : 1.0f;
            cell.localScale = {cellScale, cellScale, 1};
            if (sprite) sprite->color = color;
            if (auto* pulse = cell.Get<BP_BlockCellController>()) pulse->Init();
            cell.localPosition = {paddingLeft + cellSize * j, paddingTop - cellSize * i, 0};
        }
    }
    if (touchArea) touchArea->size = {cellSize * _col * 1.5f, cellSize * _row * 2.0f};
}

void BP_BlockController::OnFrame() {
    if (_isEnable) return;
    if (_timeOut > 0) {
        _timeOut -= engine().deltaTime();
        return;
    }
    object().SetPosition(_originPos);
    if (touchArea) touchArea->enabled = true;
    _isEnable = true;
}

void BP_BlockController::OnSelectBlock() {
    if (_isSelected || !_gameController || _gameController->currentBlock) return;
    _isSelected = true;
    _gameController->currentBlock = this;
    // A pooled piece keeps the result of its last life; a release before any test must not drop.
    _canDrop = false;
    float s = _gameController->GetCellSize() / cellSize;
    object().localScale = {s, s, s};
}

void BP_BlockController::OnPointerHeld() {
    if (!_isSelected) return;
    Camera* camera = engine().mainCamera();
    if (!camera) return;
    Vec2 w = camera->ScreenToWorld(engine().input().pointer.position);
    float cs = _gameController->GetCellSize();
    HoldAt({w.x, w.y + _row * 0.5f * cs + kLift, _originPos.z});
}

void BP_BlockController::HoldAt(Vec3 pos) {
    if (!_isSelected) return;
    float cs = _gameController->GetCellSize();
    object().SetPosition(pos);
    // The centre of the shape's top-left cell.
    Vec3 posToSend = pos + Vec3{(0.5f - _col * 0.5f) * cs, (_row * 0.5f - 0.5f) * cs, 0};
    _canDrop = _gameController->CheckBoardAtPos(posToSend, _value);
}

Vec3 BP_BlockController::CentreOver(Vec3 topLeftCell) const {
    float cs = _gameController ? _gameController->GetCellSize() : cellSize;
    return topLeftCell - Vec3{(0.5f - _col * 0.5f) * cs, (_row * 0.5f - 0.5f) * cs, 0};
}

void BP_BlockController::PutBack() {
    _canDrop = false;
    OnUnSelectBlock();
}

void BP_BlockController::OnUnSelectBlock() {
    if (!_isSelected) return;
    _isSelected = false;
    _gameController->currentBlock = nullptr;
    if (_canDrop) {
        // Back to the pool: the cells first, last to first, then the piece.
        for (size_t i = object().children().size(); i-- > 0;) {
            SceneObject& cell = *object().children()[i];
            cell.SetActive(false);
            cell.SetParent(nullptr);
        }
        object().SetActive(false);
        object().localScale = {1, 1, 1};
        _gameController->DropBlock(_colorCode, id);
        return;
    }
    object().SetPosition(_originPos);
    object().localScale = {1, 1, 1};
    _gameController->ClearColor();
}
