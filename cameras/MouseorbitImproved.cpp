#include "cameras/MouseorbitImproved.h"

#include "cameras/OrbitCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "levelrun/TrainController.h"

using namespace engine;

float MouseorbitImproved::ClampAngle(float angle, float min, float max) {
    return OrbitCamera::ClampAngle(angle, min, max);
}

Vector3 MouseorbitImproved::ConvertToViewport(Vector2 p) {
    return OrbitCamera::ConvertToViewport(p);
}

void MouseorbitImproved::Start() {
    const Vector3 angles = transform()->eulerAngles();
    x = angles.y;
    y = angles.x;
    if (!rigidbody) rigidbody = Ref<Rigidbody>(gameObject()->GetComponent<Rigidbody>());
    if (rigidbody) rigidbody->constraints |= RigidbodyConstraints::FreezeRotation;
    CanMove = true;
}

void MouseorbitImproved::LateUpdate() {
    if (Input::GetMouseButtonDown(0)) {
        if (CanMove && !TrainController::mouseOverUI) {
            IniialValue = ConvertToViewport(Input::mousePosition());
            DiffValue = {};
            Scroller = true;
            Log::Info(std::string("MouseOver") + (TrainController::mouseOverUI ? "True" : "False"));
        }
    } else if (Input::GetMouseButtonUp(0)) {
        Scroller = false;
    } else if (Scroller) {
        const Vector3 p = ConvertToViewport(Input::mousePosition());
        DiffValue = Vector3::Lerp(DiffValue, p - IniialValue, 3.0f * Time::deltaTime());
        IniialValue = p;
    }
    if (!target) return;
    x += DiffValue.x * xSpeed * distance * 0.02f;
    if (Scroller) {
        y += DiffValue.y * ySpeed * distance * 0.02f;
    } else {
        DiffValue.x = Mathf::Lerp(DiffValue.x, 0.0f, 0.06f);
        DiffValue.y = Mathf::Lerp(DiffValue.y, 0.0f, 0.06f);
    }
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const Quaternion q = Quaternion::Euler(y, x, 0);
    transform()->setPosition(target->position() + q * (target->forward() * distance));
    transform()->LookAt(target->position());
}

ENGINE_REGISTER_TYPE(MouseorbitImproved, CamController) {
    type.field("target", &MouseorbitImproved::target)
        .field("distance", &MouseorbitImproved::distance)
        .field("xSpeed", &MouseorbitImproved::xSpeed)
        .field("ySpeed", &MouseorbitImproved::ySpeed)
        .field("yMinLimit", &MouseorbitImproved::yMinLimit)
        .field("yMaxLimit", &MouseorbitImproved::yMaxLimit)
        .field("rigidbody", &MouseorbitImproved::rigidbody)
        .field("x", &MouseorbitImproved::x)
        .field("y", &MouseorbitImproved::y)
        .field("IniialValue", &MouseorbitImproved::IniialValue)
        .field("DiffValue", &MouseorbitImproved::DiffValue)
        .field("Scroller", &MouseorbitImproved::Scroller)
        .field("CanMove", &MouseorbitImproved::CanMove);
}
