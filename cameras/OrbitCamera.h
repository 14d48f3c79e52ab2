#pragma once
// Touch-driven orbit camera: the FreeOrbit view of a level (level mode) and the garage
// camera (garage mode, level and yaw-clamped). A drag turns it; released, it coasts with the
// remaining motion, which fades by a tenth per frame; two fingers stop it at once. The
// orbit's fields and the drag are OrbitDrag's.
#include "cameras/OrbitDrag.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class OrbitCamera : public engine::Behaviour, public OrbitDrag {
  public:
    bool TrainSelection = false;

    OrbitCamera() {
        xSpeed = 105;
        ySpeed = 100;
    }
    void Start() override;
    void LateUpdate() override;

    /// The garage's yaw range: -15..65 degrees.
    static float newClampAngle(float angle);
};
