/*
 * Forwards settings, ray casts and stepping to the physics world, which holds the state. The ray
 * cast overloads funnel into the one that takes an origin, a direction and a hit, where the
 * trigger option is resolved. Layer rules are edited in place in the world's matrix, and the world
 * is then told if they changed.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include <string>

namespace engine {

// A hit without a collider gives null here, as in the two accessors below. The body is looked up
// at each call, not stored with the hit.
Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}
GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

Vector3 Physics::gravity() {
    return detail::PhysicsWorld::Gravity();
}
void Physics::setGravity(const Vector3& g) {
    detail::PhysicsWorld::SetGravity(g);
}
bool Physics::queriesHitTriggers() {
    return detail::PhysicsWorld::HitTriggers();
}
void Physics::setQueriesHitTriggers(bool hit) {
    detail::PhysicsWorld::SetHitTriggers(hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // UseGlobal reads the setting at the time of the call; Ignore and Collide override it for this
    // query alone.
    const bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                                 ? queriesHitTriggers()
                                 : triggers == QueryTriggerInteraction::Collide;
    return detail::PhysicsWorld::Raycast(origin, direction, maxDistance, layerMask, hitTriggers,
                                         hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask) {
    // Needed only to call the full overload; its contents are dropped. Triggers follow the global
    // setting.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::RaycastFromScreen(const Camera& camera, Vector2 screenPx, RaycastHit& hit,
                                float maxDistance, int layerMask) {
    return Raycast(camera.ScreenPointToRay(screenPx), hit, maxDistance, layerMask);
}

// Logs the rejected layer, with `what` naming the public function in the message.
static bool ValidLayer(int l, const char* what) {
    if (l >= 0 && l < Physics::kLayerCount) return true;
    Log::Error(std::string("Physics.") + what + ": layer " + std::to_string(l) +
               " is outside 0..31; nothing changed");
    return false;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // If both layers are invalid, only the first is logged, because the test stops there.
    if (!ValidLayer(a, "IgnoreLayerCollision") || !ValidLayer(b, "IgnoreLayerCollision")) return;
    // Row a has bit b set while the two layers collide. Both rows are written to keep the matrix
    // symmetric: ignoring 3 and 5 clears bit 5 of m[3] and bit 3 of m[5].
    uint32_t* m = detail::PhysicsWorld::LayerMatrix();
    // Comparing row a alone is enough to detect a change, since the two rows are always written
    // together here.
    const uint32_t before = m[a];
    if (ignore) {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    // Wheels apply the same rules every time they start: only a real change re-filters.
    if (m[a] != before) detail::PhysicsWorld::LayerMatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    // A set bit means the pair collides, so the answer is its inverse. Layers out of range return
    // false above without logging.
    return !((detail::PhysicsWorld::LayerMatrix()[a] >> b) & 1u);
}

void Physics::SyncTransforms() {
    detail::PhysicsWorld::Sync();
}
void Physics::Simulate(float dt) {
    detail::PhysicsWorld::Step(dt);
}

} // namespace engine
