#pragma once
// Drives one wheel body of a physical AI train: a fixed torque about the wheel's own x axis
// every rendered frame (so its pull grows with the frame rate until the wheel's angular
// velocity cap of 100 rad/s holds it). A train that may not run yet is held frozen until
// "StartTrain" reaches it.
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

/// Torque drive of an AI train's wheel (see file comment). Lives on the wheel's object.
class AiTrainMove : public engine::Behaviour {
  public:
    /// Designer-set: runs from the start; otherwise frozen until StartTrain().
    bool CanMove = false;
    /// Torque (N m) added about the wheel's own x axis every frame while CanMove.
    int SpeedOfTrain = 0;
    /// The wheel's body, taken when created; absent when the object has none.
    engine::Ref<engine::Rigidbody> rb;

    void Awake() override;
    void Update() override;
    /// Releases every constraint of the body and lets the wheel drive.
    void StartTrain();
};
