#pragma once
// Small aiming behaviours for camera objects.
#include "cameras/CamController.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

/// Keeps a camera aimed at the player train's engine; re-fetches it until one exists (a train
/// placed anew at a save point is picked up).
class LookAt : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> Traget;
    void Start() override;
    void Update() override;

private:
    void Fetch();
};

/// Turns to look at `TargetLook` every frame.
class TestLookat : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> TargetLook;
    void Update() override;
};

/// Faces the world forward axis whatever its parent does.
class DummyLook : public engine::Behaviour {
public:
    void Update() override;
};

/// Re-parents itself under `Target` when it starts, keeping its world pose.
class DriverView : public CamController {
public:
    engine::Ref<engine::Transform> Target;
    void Start() override;
};
