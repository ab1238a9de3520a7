// One cell of a piece: remembers its scale and can play a pulse that grows, shrinks and ends it.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

class BP_BlockCellController : public Behaviour {
  public:
    // The names cross: the growing phase lasts timeScaleDown at speedScaleUp, the shrinking
    // phase lasts timeScaleUp at speedScaleDown.
    float timeScaleUp = 0;
    float timeScaleDown = 0;
    float speedScaleUp = 0;
    float speedScaleDown = 0;

    // Records the cell's current scale as the one a pulse starts from.
    void Init();
    // Starts a pulse.
    void Scaling();
    void OnFrame() override;
    double SecondsUntilDue() const override { return _isScaling ? 0 : kNothingDue; }

  private:
    bool _isScaling = false;
    Vec3 _originScale{1, 1, 1};
    float _timeOutScaleUp = 0;
    float _timeOutScaleDown = 0;
};
