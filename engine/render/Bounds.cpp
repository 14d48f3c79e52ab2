/*
 * Box arithmetic and the box-against-frustum test. Boxes are held as centre and half-size, so most
 * tests compare an offset from the centre with the extents; Intersects relies on the unit, inward
 * normals that FromMatrix produces.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace engine {

void Bounds::Encapsulate(const Vector3& p) {
    // Goes through the corners because centre and half-size both change: 0..2 grown to 5 gives
    // centre 2.5 and half-size 2.5.
    Vector3 mn = Vector3::Min(min(), p), mx = Vector3::Max(max(), p);
    *this = FromMinMax(mn, mx);
}

float Bounds::SqrDistance(const Vector3& p) const {
    float d = 0;
    for (int a = 0; a < 3; ++a) {
        float o = std::fabs(p[a] - center[a]) - extents[a];
        // Only axes where the point lies past a face count: half-size 1 and offset 3 add 4.
        if (o > 0) d += o * o;
    }
    return d;
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 d = p - center;
    return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y &&
           std::fabs(d.z) <= extents.z;
}

Bounds Bounds::Transformed(const Matrix4x4& m) const {
    // Arvo's method: the new half-size is |M| applied to the old one.
    Vector3 c = m.MultiplyPoint3x4(center);
    Vector3 e;
    for (int r = 0; r < 3; ++r)
        e[r] = std::fabs(m.at(r, 0)) * extents.x + std::fabs(m.at(r, 1)) * extents.y +
               std::fabs(m.at(r, 2)) * extents.z;
    return {c, e};
}

Frustum Frustum::FromMatrix(const Matrix4x4& vp) {
    // Gribb and Hartmann: each plane is row 3 plus or minus row 0, 1 or 2.
    Frustum f;
    auto row = [&](int r) { return Vector4{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // Clip space keeps -w <= x <= w, so x + w >= 0 gives the left plane and w - x >= 0 the right.
    Vector4 p[6] = {
        {r3.x + r0.x, r3.y + r0.y, r3.z + r0.z, r3.w + r0.w},
        {r3.x - r0.x, r3.y - r0.y, r3.z - r0.z, r3.w - r0.w},
        {r3.x + r1.x, r3.y + r1.y, r3.z + r1.z, r3.w + r1.w},
        {r3.x - r1.x, r3.y - r1.y, r3.z - r1.z, r3.w - r1.w},
        {r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w},
        {r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w},
    };
    for (int i = 0; i < 6; ++i) {
        float len = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y + p[i].z * p[i].z);
        // Avoids dividing by zero when a plane has no direction.
        if (len <= 0.0f) len = 1.0f;
        f.planes[i].normal = {p[i].x / len, p[i].y / len, p[i].z / len};
        f.planes[i].distance = p[i].w / len;
    }
    return f;
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const Plane& pl : planes) {
        // The box's reach along the normal. With reach 1, a centre at -1.5 is outside and one at
        // -0.5 is kept.
        float r = b.extents.x * std::fabs(pl.normal.x) + b.extents.y * std::fabs(pl.normal.y) +
                  b.extents.z * std::fabs(pl.normal.z);
        if (pl.GetDistanceToPoint(b.center) < -r) return false;
    }
    return true;
}

} // namespace engine
