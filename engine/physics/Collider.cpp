/*
 * Notifies the physics world when a collider's participation may have changed or the collider is
 * removed, finds the body a collider moves with, and registers the collider types and their
 * properties. The world's record, proxy_, decides how the body search runs.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

Collider::~Collider() = default;

void Collider::setEnabled(bool e) {
    if (enabled_ == e) return;
    // Stored before the notification, so isActive() already gives the new answer if it is asked
    // during the call. Before the collider has awoken, only the flag changes.
    enabled_ = e;
    if (gameObject() && awoken_) detail::PhysicsWorld::ColliderChanged(this);
}

bool Collider::isActive() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy() && alive();
}

Rigidbody* Collider::attachedRigidbody() const {
    // With a record present, only a live body that has its own record counts, so a nearer
    // Rigidbody without one is passed over and the walk continues through the parents.
    if (proxy_) {
        // The body the physics world attached it to (the nearest joined one).
        for (GameObject* g = gameObject(); g; g = g->parentObject())
            for (auto& c : g->components())
                if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
                    if (rb->proxy_ && rb->alive()) return rb;
        return nullptr;
    }
    // Without a record, the nearest live body that GetComponent finds is the answer.
    for (GameObject* g = gameObject(); g; g = g->parentObject())
        if (auto* rb = g->GetComponent<Rigidbody>(); rb && rb->alive()) return rb;
    return nullptr;
}

// Activation and deactivation send the same notification; the flag itself isn't passed on.
void Collider::OnActiveChanged(bool) {
    detail::PhysicsWorld::ColliderChanged(this);
}

void Collider::OnRemoved() {
    detail::PhysicsWorld::ColliderRemoved(this);
}

ENGINE_REGISTER_TYPE(Collider, engine::Component) {
    // Goes through setEnabled so that a write by property name also reaches the physics world; the
    // other entries bind straight to the members.
    type.property<bool>(
            "enabled", [](Collider& c) { return c.enabled(); },
            [](Collider& c, const bool& e) { c.setEnabled(e); })
        .field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("friction", &Collider::friction)
        .field("bounciness", &Collider::bounciness);
}

ENGINE_REGISTER_TYPE(BoxCollider, engine::Collider) {
    type.field("size", &BoxCollider::size);
}

ENGINE_REGISTER_TYPE(SphereCollider, engine::Collider) {
    type.field("radius", &SphereCollider::radius);
}

ENGINE_REGISTER_TYPE(CapsuleCollider, engine::Collider) {
    type.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

ENGINE_REGISTER_TYPE(MeshCollider, engine::Collider) {
    type.field("vertices", &MeshCollider::vertices)
        .field("triangles", &MeshCollider::triangles)
        .field("convex", &MeshCollider::convex);
}

} // namespace engine
