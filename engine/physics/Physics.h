#pragma once
// Physics settings and queries: gravity, ray casts and the 32-layer collision matrix.
//
// Layers are the game objects' `layer` (0..31). Two colliders interact only when their
// layers collide in the matrix (all pairs do until IgnoreLayerCollision says otherwise). The
// physics step runs after every behaviour's FixedUpdate, then delivers the trigger and
// collision callbacks of that step.
#include "engine/core/Camera.h"
#include "engine/math/Mathf.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// The first collider a ray met. The pointers stay valid at least until the end of the frame.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;      // world, metres
    Vector3 normal;     // unit surface normal at the point
    float distance = 0; // from the ray origin, metres
    Rigidbody* rigidbody() const;
    Transform* transform() const;
    GameObject* gameObject() const;
};

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

/// Static physics interface.
class Physics {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    /// Gravity acceleration, m/s^2 (default 0, -9.81, 0).
    static Vector3 gravity();
    static void setGravity(const Vector3& g);
    /// Whether ray casts hit triggers when asked with UseGlobal (default true).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);

    /// The first enabled collider along the ray within `maxDistance` metres on a layer in
    /// `layerMask`. `direction` need not be unit length.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers);
    /// A ray from `camera` through a screen point (pixels, origin bottom left).
    static bool RaycastFromScreen(const Camera& camera, Vector2 screenPx, RaycastHit& hit,
                                  float maxDistance = Mathf::Infinity,
                                  int layerMask = DefaultRaycastLayers);

    /// Makes colliders on `layer1` and `layer2` ignore (or again meet) each other. Layers
    /// outside 0..31 log an error and change nothing.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    /// Brings the physics world up to date with transforms moved since the last step (ray
    /// casts do this themselves).
    static void SyncTransforms();
    /// Runs one physics step of `dt` seconds now, callbacks included (tools and tests; the
    /// frame loop steps physics by itself).
    static void Simulate(float dt);
};

} // namespace engine
