#pragma once
// A dummy AI train moved backwards along its own z axis by plain translation at Speed units
// per second, from the start when CanMove is set, otherwise from "StartTrain".
#include "engine/core/Component.h"

/// Own-axis mover of a dummy AI train (see file comment).
class DummyAITrainMove : public engine::Behaviour {
  public:
    /// Units per second along the object's own -z axis.
    float Speed = 1.0f;
    bool CanMove = false;

    void Update() override;
    void StartTrain();
};
