/*
 * Builds, blends and applies rotations, and composes, projects and inverts 4x4 matrices. Angles
 * come in and go out in degrees and are turned into radians inside. Space is left-handed with +Z
 * forward, and a matrix multiplies a column vector on its right, so in a product the right-hand
 * factor acts first. Rotating a vector and TRS expect unit quaternions, which is why the
 * constructing and blending functions normalise or start from unit axes. Several degenerate
 * inputs, such as a zero axis or direction, give the identity rotation instead of a division by
 * zero.
 */
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

// Each axis is damped on its own, so maxSpeed is applied per axis and not to the length of the
// movement. The caller keeps velocity between calls, since each axis continues from it.
Vector3 Vector3::SmoothDamp(const Vector3& cur, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float dt) {
    return {Mathf::SmoothDamp(cur.x, target.x, velocity.x, smoothTime, maxSpeed, dt),
            Mathf::SmoothDamp(cur.y, target.y, velocity.y, smoothTime, maxSpeed, dt),
            Mathf::SmoothDamp(cur.z, target.z, velocity.z, smoothTime, maxSpeed, dt)};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    // This form needs a unit quaternion but no matrix. For 90 degrees about Y and v = (0, 0, 1), t
    // is (1.414, 0, 0); v + t * w gives (1, 0, 1), the last cross product adds (0, 0, -1), and the
    // result is (1, 0, 0).
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f,
          hz = zDeg * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first: roll about Z, then pitch about X, then yaw about Y.
    // eulerAngles undoes exactly this order, so the two must change together.
    return qy * qx * qz;
}

// Brings an angle into the range from 0 to just under 360, for example -90 to 270. Values within
// 0.0001 of a full turn become 0, so rounding around zero does not show up as 359.9999.
static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix elements needed for R = Ry * Rx * Rz.
    float r12 = 2 * (y * z - w * x);
    float r02 = 2 * (x * z + w * y);
    float r22 = 1 - 2 * (x * x + y * y);
    float r10 = 2 * (x * y + w * z);
    float r11 = 1 - 2 * (x * x + z * z);
    float r00 = 1 - 2 * (y * y + z * z);
    float r20 = 2 * (x * z - w * y);
    float sx = -r12;
    // Rounding can push the sine slightly past 1, and asin would then return NaN.
    sx = sx < -1 ? -1 : (sx > 1 ? 1 : sx);
    float ex = std::asin(sx);
    float ey, ez;
    // Within about a quarter degree of looking straight up or down, yaw and roll turn about the
    // same axis and only their combination is known. The other branch gives all of it to yaw and
    // sets roll to 0: Euler(90, 30, 10) comes back as about (90, 20, 0), the same rotation.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        ey = std::atan2(-r20, r00);
        ez = 0.0f;
    }
    // asin keeps the pitch between -90 and 90, and the wrap then reports a pitch of -30 as 330.
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg),
            Wrap360(ez * Mathf::Rad2Deg)};
}

// The axis may have any length; a zero axis has no direction and gives the identity.
Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    float h = angleDeg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

// Turns three axes, taken as the columns of a rotation matrix, into a quaternion. They must be
// unit length, perpendicular and not mirrored.
static Quaternion FromBasis(const Vector3& xa, const Vector3& ya, const Vector3& za) {
    float m00 = xa.x, m01 = ya.x, m02 = za.x;
    float m10 = xa.y, m11 = ya.y, m12 = za.y;
    float m20 = xa.z, m21 = ya.z, m22 = za.z;
    float tr = m00 + m11 + m22;
    Quaternion q;
    // The branches pick a component that is large enough to divide by. A half turn about X has the
    // diagonal 1, -1, -1 and the trace -1: the second branch gets s = 4 and x = 1, while the first
    // would divide by zero.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    // The order of the factors sets the handedness: up (0, 1, 0) and forward (0, 0, 1) give right
    // (1, 0, 0).
    Vector3 r = Vector3::Cross(up, f);
    // The length is tested before normalising, so a zero up vector is caught here too.
    if (r.sqrMagnitude() < 1e-10f) {
        // Forward parallel to up: pick any perpendicular right axis.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::right(), f);
    }
    // The up vector need not be perpendicular to forward, so the cross product is usually shorter
    // than 1. Once r has unit length, u below has it as well.
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // For opposite directions the cross product vanishes and gives no axis. Any perpendicular one
    // will do for the half turn; the second choice is for a lying along the right axis.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and the last part is 1 + cos of the angle, which is in
    // proportion to the sine and cosine of half the angle. For 90 degrees both are 1, and
    // normalising makes them 0.7071.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign is dropped and the result lies between 0 and 180
    // degrees.
    float d = std::fabs(Dot(a, b));
    d = d > 1 ? 1 : d;
    // Differences below roughly 0.16 degrees count as 0, which RotateTowards uses as its sign of
    // arrival.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float c = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (c < 0) {
        c = -c;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float k0, k1;
    // For nearly equal rotations the sine below comes close to 0, so plain linear weights replace
    // the division.
    if (c > 0.9995f) {
        k0 = 1 - t;
        k1 = t;
    } else {
        float th = std::acos(c), s = std::sin(th);
        k0 = std::sin((1 - t) * th) / s;
        k1 = std::sin(t * th) / s;
    }
    return Quaternion{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1,
                      a.w * k0 + b.w * k1}
        .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Blends the components in a straight line and normalises. This is cheaper than Slerp and meets
// the same ends, but does not turn at an even speed between them.
Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = Dot(a, bIn) < 0 ? Quaternion{-bIn.x, -bIn.y, -bIn.z, -bIn.w} : bIn;
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDeg) {
    float angle = Angle(from, to);
    // Avoids dividing by zero and lands exactly on the target.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. The cap at 1 prevents overshooting, while
    // a negative limit turns away from the target.
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDeg / angle));
}

// Scales first, then rotates, then moves. Only the top three rows are written, so the default
// matrix must already have 0, 0, 0, 1 in the bottom one.
Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    Matrix4x4 o;
    float x = r.x, y = r.y, z = r.z, w = r.w;
    float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x,
          wy = w * y, wz = w * z;
    o.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    o.at(1, 0) = (2 * (xy + wz)) * s.x;
    o.at(2, 0) = (2 * (xz - wy)) * s.x;
    o.at(0, 1) = (2 * (xy - wz)) * s.y;
    o.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    o.at(2, 1) = (2 * (yz + wx)) * s.y;
    o.at(0, 2) = (2 * (xz + wy)) * s.z;
    o.at(1, 2) = (2 * (yz - wx)) * s.z;
    o.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    o.at(0, 3) = t.x;
    o.at(1, 3) = t.y;
    o.at(2, 3) = t.z;
    return o;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f) {
    Matrix4x4 o;
    float ty = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    // Everything is cleared first, above all the bottom right element: it has to be 0 for clip w
    // to equal the view depth.
    for (float& v : o.m)
        v = 0;
    o.at(0, 0) = ty / aspect;
    o.at(1, 1) = ty;
    // Left-handed view space (+Z forward) into GL clip space.
    o.at(2, 2) = (f + n) / (f - n);
    // After the division by w the near plane lands at -1 and the far plane at 1. With n = 1 and f
    // = 3 the depth row is 2z - 3: z = 1 gives -1, and z = 3 gives 3 / 3 = 1.
    o.at(2, 3) = -2.0f * f * n / (f - n);
    o.at(3, 2) = 1.0f;
    return o;
}

// Maps the box onto -1 to 1 on each axis, so opposite sides must differ. With l = 0 and r = 800, x
// = 800 becomes 2 - 1 = 1. The elements not set here come from the default matrix.
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 o;
    o.at(0, 0) = 2.0f / (r - l);
    o.at(1, 1) = 2.0f / (t - b);
    o.at(2, 2) = 2.0f / (f - n);
    o.at(0, 3) = -(r + l) / (r - l);
    o.at(1, 3) = -(t + b) / (t - b);
    o.at(2, 3) = -(f + n) / (f - n);
    return o;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
    Matrix4x4 o;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += at(r, k) * b.at(k, c);
            o.at(r, c) = s;
        }
    return o;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
            at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    // The division makes this the version to use with a projection. Where w is 0 the point is
    // returned undivided.
    float w = r.w != 0.0f ? r.w : 1.0f;
    return {r.x / w, r.y / w, r.z / w};
}

// Ignores the bottom row, so it agrees with MultiplyPoint for TRS matrices but not for a
// perspective one.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation column, as suits directions and offsets; scale still applies.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 o;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            o.at(r, c) = at(c, r);
    return o;
}

// Computes the matrix of cofactors, already transposed, and divides it by the determinant.
Matrix4x4 Matrix4x4::inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first four elements and their cofactors, which are already in inv, give the determinant.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 o;
    // A matrix that cannot be inverted yields a default-constructed one, with no other sign to the
    // caller. The limit is absolute: a uniform scale of 1e-7 has a determinant of 1e-21 and
    // already counts as singular.
    if (std::fabs(det) < 1e-20f) return o;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        o.m[i] = inv[i] * det;
    return o;
}

} // namespace engine
