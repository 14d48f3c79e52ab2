#pragma once
// Engine-internal: the physics world that the components report to. Bullet stays inside
// PhysicsWorld.cpp; this header is what Collider, Rigidbody and the rail solver call.
#include "engine/math/Quaternion.h"

#include <cstdint>

namespace engine {

class Collider;
class Rigidbody;
struct RaycastHit;

namespace detail {

/// How a Rigidbody is simulated right now.
enum class BodyMode { Dynamic, Kinematic, Rail };

class PhysicsWorld {
  public:
    /// A collider's enabled/active state changed: it joins or leaves (with exits).
    static void ColliderChanged(Collider* c);
    static void ColliderRemoved(Collider* c);
    /// A body's activation changed, or its mode may have (kinematic flag, rails).
    static void BodyChanged(Rigidbody* rb);
    static void BodyRemoved(Rigidbody* rb);

    static Vector3 Velocity(const Rigidbody* rb);
    static void SetVelocity(Rigidbody* rb, const Vector3& v);
    static Vector3 AngularVelocity(const Rigidbody* rb);
    static void SetAngularVelocity(Rigidbody* rb, const Vector3& w);
    static bool IsSleeping(const Rigidbody* rb);
    static void WakeUp(Rigidbody* rb);
    /// One physics step: rails, Bullet, callbacks.
    static void Step(float dt);
    static void Sync();
    static bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int layerMask,
                        bool hitTriggers, RaycastHit& hit);
    static void LayerMatrixChanged();
    static Vector3 Gravity();
    static void SetGravity(const Vector3& g);
    static bool HitTriggers();
    static void SetHitTriggers(bool hit);
    /// Row i holds bit j when layers i and j collide.
    static uint32_t* LayerMatrix();
    static void Reset();
};

} // namespace detail
} // namespace engine
