#pragma once
// The chase view's orbit camera: it circles its target and turns with the target's heading.
// A drag turns it (yaw and pitch); released, it coasts in yaw only, the move fading by 6 % a
// frame. The orbit's fields and the drag are OrbitDrag's.
#include "cameras/CamController.h"
#include "cameras/OrbitDrag.h"
#include "engine/core/Transform.h"

class MouseorbitImproved : public CamController, public OrbitDrag {
  public:
    bool CanMove = false;

    MouseorbitImproved() {
        xSpeed = 120;
        ySpeed = 120;
    }
    void Start() override;
    void LateUpdate() override;
};
