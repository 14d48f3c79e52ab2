#pragma once
// On a held HUD button (the brake, the horn): while what it holds is on (the level
// controller's `Breaking`, `soundingHorn`), the button looks pressed, darker and a little
// smaller, whichever control or key put it on.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class PressedLook : public engine::Behaviour {
  public:
    int Flag = 0; ///< 0: the brake (`Breaking`), 1: the horn (`soundingHorn`)
    float PressedScale = 0.9f;
    engine::Color PressedTint{0.6f, 0.6f, 0.6f, 1};

    void Start() override;
    void LateUpdate() override;

  private:
    engine::Color rest_{1, 1, 1, 1};
    int pressed_ = -1;
};
