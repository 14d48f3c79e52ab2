#include "cameras/OrbitCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "levelrun/TrainController.h"

using namespace engine;

float OrbitCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return Mathf::Clamp(angle, min, max);
}

float OrbitCamera::newClampAngle(float angle) {
    return ClampAngle(angle, -15.0f, 65.0f);
}

Vector3 OrbitCamera::ConvertToViewport(Vector2 p) {
    return {p.x / static_cast<float>(Screen::width()), p.y / static_cast<float>(Screen::height()),
            0};
}

void OrbitCamera::Start() {
    const Vector3 angles = transform()->localEulerAngles();
    x = angles.y;
    y = angles.x;
    if (!rigidbody) rigidbody = Ref<Rigidbody>(gameObject()->GetComponent<Rigidbody>());
    if (rigidbody) rigidbody->constraints |= RigidbodyConstraints::FreezeRotation;
    distance = 12;
    xSpeed = 600;
    ySpeed = 550;
    DiffValue = {-0.0015f, 0.001f, 0};
}

void OrbitCamera::LateUpdate() {
    const int touches = Input::touchCount();
    if (touches > 1) DiffValue = {};
    if (touches == 1) {
        if (Input::GetMouseButtonDown(0)) {
            if (!TrainController::mouseOverUI) {
                IniialValue = ConvertToViewport(Input::mousePosition());
                DiffValue = {};
                Scroller = true;
            }
        } else if (Input::GetMouseButtonUp(0)) {
            Scroller = false;
        } else if (Scroller && !TrainController::mouseOverUI) {
            const Vector3 p = ConvertToViewport(Input::mousePosition());
            DiffValue = Vector3::Lerp(DiffValue, p - IniialValue, 2.0f * Time::deltaTime());
            IniialValue = p;
        }
    }
    if (!target) return;
    x += DiffValue.x * xSpeed * distance * 0.05f;
    y += DiffValue.y * ySpeed * distance * 0.05f;
    if (!Scroller) {
        DiffValue.x = Mathf::Lerp(DiffValue.x, 0.0f, 0.1f);
        DiffValue.y = Mathf::Lerp(DiffValue.y, 0.0f, 0.1f);
    }
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    float pitch = y;
    if (TrainSelection) {
        x = newClampAngle(x);
        pitch = 0;
    }
    const Quaternion q = Quaternion::Euler(pitch, x, 0);
    const Vector3 offset = q * Vector3{0, 0, TrainSelection ? -distance : distance};
    transform()->setLocalPosition(target->localPosition() + offset);
    transform()->LookAt(target->position());
}

ENGINE_REGISTER_TYPE(OrbitCamera, engine::Behaviour) {
    type.field("target", &OrbitCamera::target)
        .field("distance", &OrbitCamera::distance)
        .field("xSpeed", &OrbitCamera::xSpeed)
        .field("ySpeed", &OrbitCamera::ySpeed)
        .field("yMinLimit", &OrbitCamera::yMinLimit)
        .field("yMaxLimit", &OrbitCamera::yMaxLimit)
        .field("rigidbody", &OrbitCamera::rigidbody)
        .field("x", &OrbitCamera::x)
        .field("y", &OrbitCamera::y)
        .field("IniialValue", &OrbitCamera::IniialValue)
        .field("DiffValue", &OrbitCamera::DiffValue)
        .field("Scroller", &OrbitCamera::Scroller)
        .field("TrainSelection", &OrbitCamera::TrainSelection);
}
