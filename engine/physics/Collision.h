#pragma once
// What a collision callback receives: the other collider and the contact points.
#include "engine/math/Vector.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point of contact between two colliders, as seen by the receiving collider.
struct ContactPoint {
    Vector3 point;           // world position, metres
    Vector3 normal;          // unit, pointing from the other collider towards this one
    float separation = 0.0f; // metres; negative while the two penetrate
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// A collision as seen by one side. The engine fills one of these per delivery and reuses it:
/// the pointers are valid during the callback (objects are destroyed at the end of a frame at
/// the earliest); copy what you need to keep.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    GameObject* gameObject = nullptr; // the other collider's object
    Transform* transform = nullptr;   // its transform
    Rigidbody* rigidbody = nullptr;   // the other collider's body, or null for a static collider
    /// Velocity of the other side relative to this one, m/s.
    Vector3 relativeVelocity;
    /// Contact points this step; empty for an exit.
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

} // namespace engine
