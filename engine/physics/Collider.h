#pragma once
// Colliders: the shapes that collide, fire trigger volumes and answer ray casts.
//
// A collider belongs to the nearest Rigidbody on its object or above it; without one it is a
// static collider. A trigger collider reports trigger enter/stay/exit instead of colliding. A
// collider takes part while it is enabled and its object is active in the hierarchy; turning it
// off while it touches something gives that contact its exit callback in the next fixed step.
// Shapes are measured in the object's local space (the object's scale applies). Colliders move
// with their transforms; moving a static collider is allowed but costs an update.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {

class Rigidbody;
namespace detail {
struct ColliderProxy;
}

/// The shape a collider stands for.
enum class ColliderShape { Box, Sphere, Capsule, Mesh };

/// Base of every collider shape.
class Collider : public Component {
  public:
    ~Collider() override;
    /// Reports trigger callbacks and lets bodies pass through.
    bool isTrigger = false;
    /// Shape centre in the object's local space, metres.
    Vector3 center;
    /// Surface friction coefficient (0 = ice) and bounciness (0 = no bounce, 1 = elastic).
    /// Two touching surfaces use the mean of their values.
    float friction = 0.6f;
    float bounciness = 0.0f;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isEnabled() const override { return enabled_; }
    /// Enabled and on an object active in the hierarchy: the collider takes part.
    bool isActive() const;
    /// The body this collider moves with (nearest Rigidbody on its object or above), or null.
    Rigidbody* attachedRigidbody() const;
    virtual ColliderShape shapeType() const = 0;

    /// Engine-internal: the physics world's record of this collider (null while out).
    detail::ColliderProxy* proxy_ = nullptr;

  protected:
    void OnActiveChanged(bool active) override;
    void OnRemoved() override;

  private:
    bool enabled_ = true;
};

/// An axis-aligned box in local space.
class BoxCollider : public Collider {
  public:
    Vector3 size{1, 1, 1}; // full extents, metres
    ColliderShape shapeType() const override { return ColliderShape::Box; }
};

/// A sphere; the largest axis of the object's scale applies to the radius.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f; // metres
    ColliderShape shapeType() const override { return ColliderShape::Sphere; }
};

/// A capsule along a local axis (`direction` 0 = X, 1 = Y, 2 = Z); `height` includes the caps.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f; // metres
    float height = 2.0f; // metres, end to end
    int direction = 1;
    ColliderShape shapeType() const override { return ColliderShape::Capsule; }
};

/// A triangle mesh in local space (static geometry such as track beds and platforms). With
/// `convex` the hull of the vertices is used, which also works on free bodies.
class MeshCollider : public Collider {
  public:
    std::vector<Vector3> vertices;
    /// Three vertex indices per triangle.
    std::vector<int> triangles;
    bool convex = false;
    ColliderShape shapeType() const override { return ColliderShape::Mesh; }
};

} // namespace engine
