/*
 * Accumulates yaw and pitch in degrees and eases the local rotation towards the pose they
 * describe, measured from the rotation captured in Awake. Awake has to run first, because Update
 * relies on that rotation and on the stored mouse position. Update feeds the angles from the
 * offset rates or from raw mouse motion, lets ResetRotation clear them on release, and limits them
 * through ClampAngle before it turns the transform.
 */
#include "cameras/SmoothMouseLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "levelrun/TrainController.h"

#include <cmath>

using namespace engine;

// Whole turns are dropped before the limits apply: 370 becomes 10 and -370 becomes -10, while a
// pitch of 100 stops at the default limit of 85.
float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    angle = std::fmod(angle, 360.0f); // keeps the sign, as the look limits expect
    return Mathf::Clamp(angle, min, max);
}

void SmoothMouseLook::Awake() {
    // Replaces whatever sensitivityAmt held, so sensitivity is the value to tune before start-up.
    sensitivityAmt = sensitivity;
    myTransform = Ref<Transform>(transform());
    originalRotation = transform()->localRotation();
    MobileControll = true;
    lastMouse_ = Input::mousePosition();
}

void SmoothMouseLook::ResetRotation() {
    if (!AutoReset) return;
    // The rates are cleared with the angles; a leftover rate would start turning the view again on
    // the next frame.
    offsetX = offsetY = 0;
    rotationX = rotationY = 0;
    transform()->setLocalRotation(originalRotation);
}

void SmoothMouseLook::Update() {
    const Vector2 mouse = Input::mousePosition();
    const Vector2 mouseDelta = mouse - lastMouse_;
    // Stored before the early return, so motion made while time stands still does not arrive as
    // one jump afterwards.
    lastMouse_ = mouse;
    const float scale = Time::timeScale();
    if (!(scale > 0.0f) || !(Time::smoothDeltaTime() > 0.0f)) return;
    if (!TrainController::mouseOverUI) {
        if (MobileControll) {
            rotationX += offsetX * sensitivityAmt * SenXMult * scale;
            rotationY += offsetY * sensitivityAmt * SenYMult * scale;
        } else if (Input::GetMouseButton(1)) {
            // Raw motion in the units a desktop mouse axis reports (about a pixel tenth).
            rotationX += mouseDelta.x * 0.1f * sensitivityAmt * scale;
            rotationY += mouseDelta.y * 0.1f * sensitivityAmt * scale;
        }
    }
    if (Input::GetMouseButtonUp(0) || Input::GetMouseButtonUp(1)) ResetRotation();
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    const Quaternion yaw = Quaternion::AngleAxis(rotationX, Vector3::up());
    const Quaternion pitch = Quaternion::AngleAxis(rotationY, -Vector3::right());
    // Pitch is applied inside the yawed frame, so looking up or down works the same at any
    // heading.
    const Quaternion goal = originalRotation * yaw * pitch;
    // At 60 frames a second, scale 1 and the default speed this is 0.35 / 60 * 60 = 0.35 of the
    // remaining turn. The guard above keeps the divisor from being zero.
    const float t = smoothSpeed * Time::smoothDeltaTime() * 60.0f / scale;
    const Quaternion q = Quaternion::Slerp(transform()->localRotation(), goal, t);
    transform()->setLocalRotation(q);
    const Vector3 e = transform()->localEulerAngles();
    // Interpolating between two poses can bring in roll, so it is removed after each step.
    transform()->setLocalEulerAngles({e.x, e.y, 0});
}

ENGINE_REGISTER_TYPE(SmoothMouseLook, engine::Behaviour) {
    type.field("sensitivity", &SmoothMouseLook::sensitivity)
        .field("sensitivityAmt", &SmoothMouseLook::sensitivityAmt)
        .field("minimumX", &SmoothMouseLook::minimumX)
        .field("maximumX", &SmoothMouseLook::maximumX)
        .field("minimumY", &SmoothMouseLook::minimumY)
        .field("maximumY", &SmoothMouseLook::maximumY)
        .field("rotationX", &SmoothMouseLook::rotationX)
        .field("rotationY", &SmoothMouseLook::rotationY)
        .field("smoothSpeed", &SmoothMouseLook::smoothSpeed)
        .field("originalRotation", &SmoothMouseLook::originalRotation)
        .field("myTransform", &SmoothMouseLook::myTransform)
        .field("SenXMult", &SmoothMouseLook::SenXMult)
        .field("SenYMult", &SmoothMouseLook::SenYMult)
        .field("offsetX", &SmoothMouseLook::offsetX)
        .field("offsetY", &SmoothMouseLook::offsetY)
        .field("MobileControll", &SmoothMouseLook::MobileControll)
        .field("AutoReset", &SmoothMouseLook::AutoReset)
        .method("ResetRotation", &SmoothMouseLook::ResetRotation);
}
