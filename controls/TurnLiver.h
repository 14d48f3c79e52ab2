#pragma once
// The cab's turn lever: a horizontal flick picks the branch at the next junction.
//
// A press whose ray (from `Cam` in the driver's seat, from the screen's camera in the cab view,
// where the same lever is on screen) first hits the lever's collider (by object name) starts a
// drag; while the finger is more than 1 % of the screen width right (left) of the anchor, the lever
// stands at −40° (+40°) about its local z axis and the level controller's `RightTurn`
// (`LeftTurn`) is requested. The anchor creeps after the finger by 0.1 % of the gap per frame.
// Lifting the finger keeps the throw and the request; "ResetTurnLiver" clears both.
#include "controls/LeverDrag.h"
#include "engine/core/Camera.h"
#include "engine/core/Component.h"

class TrainController;

/// The drag (dragging, direction, firstPos, curPos in screen widths) is LeverDrag's.
class TurnLiver : public engine::Behaviour, public LeverDrag {
  public:
    engine::Ref<engine::Camera> Cam; ///< the camera whose ray must hit the lever (else "DriverCam")
    engine::Ref<TrainController> Controller; ///< the level controller's `instance`

    void OnEnable() override;
    void Update() override;
    /// Message from a reset trigger: lever to the middle, both requests cleared.
    void ResetTurnLiver();
    /// Throws the lever to the right (`side` > 0) or the left (< 0) as a flick does: the lever
    /// turns, the branch is requested, the level-2 cab prompt closes. No-op without a level
    /// controller or for 0.
    void Throw(int side);

  private:
    void Apply(TrainController& tc, int side);
};
