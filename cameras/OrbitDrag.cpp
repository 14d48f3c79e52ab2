/*
 * Holds the pointer and angle logic the orbit cameras share. StartOrbit sets the first angles;
 * then, each frame, FollowPointer records the drag in DiffValue, and Coast wears it down once the
 * camera decides the drag is over.
 */
#include "cameras/OrbitDrag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

float OrbitDrag::ClampAngle(float angle, float min, float max) {
    // Corrects by one turn only: 370 becomes 10, but 800 becomes 440 and is then clamped to max.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return Mathf::Clamp(angle, min, max);
}

Vector3 OrbitDrag::ConvertToViewport(Vector2 p) {
    return {p.x / static_cast<float>(Screen::width()), p.y / static_cast<float>(Screen::height()),
            0};
}

void OrbitDrag::StartOrbit(const Vector3& euler, GameObject* go) {
    x = euler.y;
    y = euler.x;
    if (!rigidbody) rigidbody = Ref<Rigidbody>(go->GetComponent<Rigidbody>());
    // Adds to the constraints, so those already set remain.
    if (rigidbody) rigidbody->constraints |= RigidbodyConstraints::FreezeRotation;
}

bool OrbitDrag::FollowPointer(bool mayStart, bool mayMove, float follow) {
    if (Input::GetMouseButtonDown(0)) {
        if (!mayStart) return false;
        IniialValue = ConvertToViewport(Input::mousePosition());
        // Drops what is left of the previous coast, so a new drag starts from rest.
        DiffValue = {};
        Scroller = true;
        return true;
    }
    if (Input::GetMouseButtonUp(0)) {
        Scroller = false;
    } else if (Scroller && mayMove) {
        const Vector3 p = ConvertToViewport(Input::mousePosition());
        // With follow 3 and a 0.02 s frame, DiffValue closes 6 % of the gap.
        DiffValue = Vector3::Lerp(DiffValue, p - IniialValue, follow * Time::deltaTime());
        IniialValue = p;
    }
    return false;
}

void OrbitDrag::Coast(float fade) {
    DiffValue.x = Mathf::Lerp(DiffValue.x, 0.0f, fade);
    DiffValue.y = Mathf::Lerp(DiffValue.y, 0.0f, fade);
}
