/*
 * Turns one-finger drags into an orbit around the target, in LateUpdate. The move is applied first
 * and faded afterwards, then yaw and pitch become an offset; TrainSelection keeps the pitch level
 * and places the camera on the opposite side.
 */
#include "cameras/OrbitCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "levelrun/TrainController.h"

using namespace engine;

float OrbitCamera::newClampAngle(float angle) {
    return ClampAngle(angle, -15.0f, 65.0f);
}

void OrbitCamera::Start() {
    StartOrbit(transform()->localEulerAngles(), gameObject());
    // These values replace those from the constructor or the designer fields. The small starting
    // DiffValue makes the camera drift before a touch: the first step is -0.54 degrees of yaw.
    distance = 12;
    xSpeed = 600;
    ySpeed = 550;
    DiffValue = {-0.0015f, 0.001f, 0};
}

void OrbitCamera::LateUpdate() {
    const int touches = Input::touchCount();
    if (touches > 1) DiffValue = {};
    if (touches == 1)
        FollowPointer(!TrainController::mouseOverUI, !TrainController::mouseOverUI, 2.0f);
    if (!target) return;
    x += DiffValue.x * xSpeed * distance * 0.05f;
    y += DiffValue.y * ySpeed * distance * 0.05f;
    if (!Scroller) Coast(0.1f);
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    float pitch = y;
    if (TrainSelection) {
        x = newClampAngle(x);
        pitch = 0;
    }
    const Quaternion q = Quaternion::Euler(pitch, x, 0);
    const Vector3 offset = q * Vector3{0, 0, TrainSelection ? -distance : distance};
    // Adds the offset to the target's local position, so camera and target need the same parent
    // space.
    transform()->setLocalPosition(target->localPosition() + offset);
    transform()->LookAt(target->position());
}

ENGINE_REGISTER_TYPE(OrbitCamera, engine::Behaviour) {
    RegisterOrbitFields(type).field("TrainSelection", &OrbitCamera::TrainSelection);
}
