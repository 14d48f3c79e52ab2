#pragma once
// What the two touch-orbit cameras share: the chase view's orbit (MouseorbitImproved) and the
// free orbit and garage camera (OrbitCamera). Both keep their orbit in designer fields of the
// same names, start from their own angles, and follow a one-finger drag the same way: a press
// away from the on-screen controls starts it, a release ends it, and while the finger is held
// DiffValue (the last frame's move in screen fractions) eases towards the finger's move.
// How the move turns the camera and how it coasts after the release stay with each camera.
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
} // namespace engine

struct OrbitDrag {
    engine::Ref<engine::Transform> target;
    float distance = 5; // metres from the target
    float xSpeed = 0;   // degrees per screen width of move, per metre of distance (set by each)
    float ySpeed = 0;
    float yMinLimit = -20; // pitch limits, degrees
    float yMaxLimit = 80;
    engine::Ref<engine::Rigidbody> rigidbody;
    float x = 0;                 // yaw, degrees
    float y = 0;                 // pitch, degrees
    engine::Vector3 IniialValue; // the pointer where the drag last was, screen fractions
    engine::Vector3 DiffValue;   // the drag's eased move per frame, screen fractions
    bool Scroller = false;       // a drag is going on

    /// Takes yaw and pitch from `euler` and stops the rigidbody (the object's own when none is
    /// set) from rotating.
    void StartOrbit(const engine::Vector3& euler, engine::GameObject* go);
    /// One frame of the primary pointer: a press starts a drag when `mayStart`, a release ends
    /// it, and a held pointer eases DiffValue towards its move by `follow` × deltaTime when
    /// `mayMove`. True when a drag started this frame.
    bool FollowPointer(bool mayStart, bool mayMove, float follow);
    /// After the release: the remaining move fades by `fade` of itself.
    void Coast(float fade);

    /// `angle` brought into -360..360 once, then clamped to min..max.
    static float ClampAngle(float angle, float min, float max);
    /// A pointer position in pixels as screen fractions.
    static engine::Vector3 ConvertToViewport(engine::Vector2 pointer);
};

/// Registers OrbitDrag's fields, by their designer names, on the camera type `C`.
template <class C> engine::TypeBuilder<C>& RegisterOrbitFields(engine::TypeBuilder<C>& type) {
    return type.field("target", &C::target)
        .field("distance", &C::distance)
        .field("xSpeed", &C::xSpeed)
        .field("ySpeed", &C::ySpeed)
        .field("yMinLimit", &C::yMinLimit)
        .field("yMaxLimit", &C::yMaxLimit)
        .field("rigidbody", &C::rigidbody)
        .field("x", &C::x)
        .field("y", &C::y)
        .field("IniialValue", &C::IniialValue)
        .field("DiffValue", &C::DiffValue)
        .field("Scroller", &C::Scroller);
}
