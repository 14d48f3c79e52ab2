#pragma once
// A raw speed probe: its own body's speed in metres per second, every frame.
#include "engine/core/Component.h"

namespace engine {
class Rigidbody;
}

class TrainSpeed : public engine::Behaviour {
  public:
    float CurSpeed = 0; ///< |velocity| of `rb`, m/s
    float MaxSpeed = 0; ///< read by no behaviour
    engine::Ref<engine::Rigidbody> rb;

    void OnEnable() override;
    void Update() override;
};
