// A piece of the tray: lays itself out from its shape text, slides into its slot, and is
// dragged onto the board or back to its slot.
#pragma once

#include <string>

#include "blockpuzzle/BP_BlockShape.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/ObjectPool.h"
#include "platform/Ref.h"

class BP_GameController;
class TouchArea;

class BP_BlockController : public Behaviour {
  public:
    // Scene settings.
    Prefab cellTemplate;    // a piece cell: sprite and BP_BlockCellController, pool "Block"
    float cellSize = 0.3f;  // side and spacing of the cells while the piece rests in the tray
    TouchArea* touchArea = nullptr;
    float startPosY = -6.5f;  // where a dealt piece starts before it slides up

    int id = 0;  // tray slot

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    // The end of the slide-in.
    double SecondsUntilDue() const override { return _isEnable ? kNothingDue : _timeOut; }
    void OnPointerPressed() override { OnSelectBlock(); }
    void OnPointerHeld() override;
    void OnPointerReleased() override { OnUnSelectBlock(); }

    // Lays the piece out for tray slot `index` from play-form shape text; its colour is drawn
    // from the engine's shared generator.
    void SetData(int index, const std::string& data, Vec3 pos);
    void OnSelectBlock();
    void OnUnSelectBlock();
    // The held piece with its centre at `pos` (world), and the placement test there: what a
    // drag does every frame, for the pointer and the keys alike.
    void HoldAt(Vec3 pos);
    // The centre that puts the shape's top-left cell centre at `topLeftCell` (world), at the
    // board's cell size.
    Vec3 CentreOver(Vec3 topLeftCell) const;
    // A release that does not drop, wherever the piece is: back to its slot.
    void PutBack();
    bool CanDrop() const { return _canDrop; }
    bool IsSelected() const { return _isSelected; }

    const BP_BlockShape& GetValue() const { return _value; }
    const std::string& GetData() const { return _data; }
    int GetColorCode() const { return _colorCode; }
    // The slide-in is over and the piece can be picked up.
    bool IsEnable() const { return _isEnable; }

  private:
    float _timeOut = 0;
    BP_BlockShape _value;
    std::string _data;
    Vec3 _originPos;
    int _row = 0;
    int _col = 0;
    int _colorCode = 0;
    bool _isSelected = false;
    bool _isEnable = false;
    Ref<BP_GameController> _gameController;
    bool _canDrop = false;
};
