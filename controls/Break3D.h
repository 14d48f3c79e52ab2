#pragma once
// The cab's brake handle. A press whose cab-camera ray first hits the handle's collider (by
// object name) applies the brake and zeroes the throttle; the lift of the pointer anywhere on
// the screen releases the brake, on the same frame. Works while its object is active.
#include "engine/anim/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/Component.h"

class TrainController;

class Break3D : public engine::Behaviour {
  public:
    engine::Ref<TrainController> Controller; ///< of the object "GameManager"
    engine::Ref<engine::Animator> Anim;      ///< own animator, bool parameter "Breaking"
    engine::Ref<engine::Camera> Cam;         ///< the cab camera (tag "DriverCam")
    engine::Ref<TrainController> controller; ///< the controller's `instance` (prompts)

    void Awake() override;
    void Update() override;
};
