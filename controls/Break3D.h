#pragma once
// The cab's brake handle. A press whose cab-camera ray first hits the handle's collider (by
// object name) applies the brake and zeroes the throttle; the lift of the pointer anywhere on
// the screen releases the brake, on the same frame. Works while its object is active: in the
// driver's seat through the cab camera, in the cab view through the camera showing it. The
// handle's animator shows it pulled while the brake is on, whoever applied it.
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
    /// What a press on the handle does (also the Space key in the driver's seat): hides the
    /// in-cab brake prompt, zeroes the throttle (and, in the cab view, its slider) and brakes.
    void Press();
};
