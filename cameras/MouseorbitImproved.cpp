/*
 * Runs one orbit step in LateUpdate: FollowPointer refreshes DiffValue, the move is added to yaw
 * and pitch, and the camera is placed and aimed. The UI test applies only to starting a drag, so
 * one begun outside the controls continues over them.
 */
#include "cameras/MouseorbitImproved.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "levelrun/TrainController.h"

using namespace engine;

void MouseorbitImproved::Start() {
    StartOrbit(transform()->eulerAngles(), gameObject());
    CanMove = true;
}

void MouseorbitImproved::LateUpdate() {
    if (FollowPointer(CanMove && !TrainController::mouseOverUI, true, 3.0f))
        Log::Info(std::string("MouseOver") + (TrainController::mouseOverUI ? "True" : "False"));
    if (!target) return;
    // At speed 120 and distance 5, a move of 0.01 of the screen turns 0.12 degrees.
    x += DiffValue.x * xSpeed * distance * 0.02f;
    if (Scroller)
        y += DiffValue.y * ySpeed * distance * 0.02f;
    else
        Coast(0.06f);
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const Quaternion q = Quaternion::Euler(y, x, 0);
    // The offset starts from the target's forward, so yaw 0 is ahead of it and 180 behind.
    transform()->setPosition(target->position() + q * (target->forward() * distance));
    transform()->LookAt(target->position());
}

ENGINE_REGISTER_TYPE(MouseorbitImproved, CamController) {
    RegisterOrbitFields(type).field("CanMove", &MouseorbitImproved::CanMove);
}
