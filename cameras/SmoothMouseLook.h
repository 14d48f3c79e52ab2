#pragma once
// The in-cab look-around of the DriveView camera. In touch mode the drag control writes a
// look rate into offsetX/offsetY each frame; the view turns smoothly towards the accumulated
// yaw and pitch, never rolls, and may snap back to its rest pose when the finger lifts.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class SmoothMouseLook : public engine::Behaviour {
  public:
    float sensitivity = 2;
    float sensitivityAmt = 4;
    float minimumX = -360, maximumX = 360;
    float minimumY = -85, maximumY = 85;
    float rotationX = 0, rotationY = 0;
    float smoothSpeed = 0.35f;
    engine::Quaternion originalRotation;
    engine::Ref<engine::Transform> myTransform;
    float SenXMult = 1, SenYMult = 1;
    float offsetX = 0, offsetY = 0;
    bool MobileControll = false;
    bool AutoReset = false;

    void Awake() override;
    void Update() override;
    void ResetRotation();
    static float ClampAngle(float angle, float min, float max);

  private:
    engine::Vector2 lastMouse_;
};
