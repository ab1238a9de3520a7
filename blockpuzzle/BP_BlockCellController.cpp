// The pulse of a piece cell, stepped once per frame by the frame time.
#include "blockpuzzle/BP_BlockCellController.h"

#include "platform/Engine.h"

void BP_BlockCellController::Init() {
    _originScale = object().localScale;
}

void BP_BlockCellController::Scaling() {
    // A pulse restarted midway begins at the recorded scale again, so growth does not add up.
    object().localScale = _originScale;
    _isScaling = true;
    _timeOutScaleUp = timeScaleUp;
    _timeOutScaleDown = timeScaleDown;
}

void BP_BlockCellController::OnFrame() {
    if (!_isScaling) return;
    float dt = engine().deltaTime();
    Vec3& scale = object().localScale;
    // A phase ends on whole frames: 0.1 s at 0.04 s a frame grows for three frames, 0.12 s in all.
    if (_timeOutScaleDown > 0) {
        _timeOutScaleDown -= dt;
        scale = scale + Vec3{1, 1, 1} * (speedScaleUp * dt);
    } else if (_timeOutScaleUp > 0) {
        _timeOutScaleUp -= dt;
        scale = scale - Vec3{1, 1, 1} * (speedScaleDown * dt);
    } else {
        // Reached one frame after the shrinking ends, or on the first frame if both times are
        // zero.
        engine().Destroy(object());
    }
}
