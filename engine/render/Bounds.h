#pragma once
// Axis-aligned boxes, planes and view frustums: what culling and picking test against.
#include "engine/math/Matrix4x4.h"

namespace engine {

/// An axis-aligned box given by its centre and half-size (metres).
struct Bounds {
    Vector3 center;
    Vector3 extents;

    static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) {
        return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
    }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    /// Grows the box to hold `p`.
    void Encapsulate(const Vector3& p);
    bool Contains(const Vector3& p) const;
    /// Squared distance from `p` to the nearest point of the box (0 inside it), square metres.
    float SqrDistance(const Vector3& p) const;
    /// The axis-aligned box around this box after transforming it by `m` (affine).
    Bounds Transformed(const Matrix4x4& m) const;
};

/// A plane n·p + d = 0 with a unit normal; points with n·p + d > 0 are in front.
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0.0f;
    float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal, p) + distance; }
};

/// The six planes of a camera's view volume, normals pointing inwards.
struct Frustum {
    Plane planes[6]; // left, right, bottom, top, near, far

    /// Planes of the clip volume of `viewProjection` (GL clip space, -w..w on every axis).
    static Frustum FromMatrix(const Matrix4x4& viewProjection);
    /// False only when the box lies wholly outside one plane (conservative: may keep a box that
    /// is just outside a corner).
    bool Intersects(const Bounds& b) const;
};

} // namespace engine
