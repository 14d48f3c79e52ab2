#pragma once
// The cab's throttle lever, a rate control dragged with a finger in DriveView.
//
// A press whose cab-camera ray first hits the lever's collider (by object name) starts a drag;
// while the finger stays more than 2 % of the screen height above (below) the anchor, the lever
// turns `speed` degrees per frame up (down), and the anchor creeps after the finger by 0.1 % of
// the gap per frame. The throttle is the lever angle ÷ (`max` − `min`). An applied brake returns
// the lever to rest and holds the throttle at 0; grabbing the lever releases the brake. The
// static `enabled` flag (shared by every lever) is set by the level controller in DriveView.
//
// In the cab view (cabinView) the lever is on screen too while the throttle slider is the
// control: the lever shows the slider's throttle, and a drag on it (through the camera
// showing the cab) moves the slider at the lever's rate.
#include "controls/LeverDrag.h"
#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

class TrainController;

/// The drag (dragging, direction, firstPos, curPos in screen heights) is LeverDrag's.
class AccelLiver : public engine::Behaviour, public LeverDrag {
  public:
    float speed = 0.1f; ///< degrees per frame while the finger is held away from the anchor
    engine::Vector3 rotationAxis;            ///< the lever's right direction at creation
    float min = 0, max = 40;                 ///< lever angle range, degrees; must differ
    float rotationX = 0;                     ///< current lever angle, degrees
    engine::Quaternion originalRotation;     ///< local rotation at creation (angle 0)
    static float AccelValue;                 ///< the last throttle a lever produced, 0..1
    engine::Ref<TrainController> Controller; ///< of the object "GameManager"
    engine::Ref<engine::Camera> Cam;         ///< the cab camera (tag "DriverCam")
    static bool enabled;                     ///< the lever reacts; true only in DriveView

    void Awake() override;
    void Update() override;
    /// Puts the lever at once at the angle of the controller's `Accel` and enables it.
    void RepositionLiver();
    /// The cab view's share (see above); called by Update while the lever is not enabled.
    void FollowSlider(TrainController& tc);
    /// `angle` modulo 360 (keeping its sign), clamped to `min`..`max`.
    static float ClampAngle(float angle, float min, float max);
};
