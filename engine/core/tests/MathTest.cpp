// Rotations and the scalar helpers, checked against hand-computed values.
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// The tolerance is absolute and applies to each component on its own, not to the distance between
// the points.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
} // namespace

TEST(Math, EulerAppliesZThenXThenY) {
    // Z 90 then Y 90: +X goes to +Y under Z, and stays +Y under Y.
    ExpectNear(Quaternion::Euler(0, 90, 90) * Vector3::right(), {0, 1, 0});
    // X 90 then Y 90: +Y -> +Z (X turn) -> +X (Y turn).
    ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::up(), {1, 0, 0});
    // Round trip of a few angles.
    const Vector3 angles[] = {{10, 20, 30}, {80, 170, 5}, {300, 45, 270}};
    // Rotated axes are compared, not angles, because different Euler triples can describe the same
    // rotation. Two perpendicular axes are enough to fix a rotation.
    for (const Vector3& e : angles) {
        Quaternion q = Quaternion::Euler(e);
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        ExpectNear(q * Vector3::forward(), back * Vector3::forward());
        ExpectNear(q * Vector3::up(), back * Vector3::up());
    }
}

TEST(Math, LookRotationSlerpAngleAxisFromTo) {
    ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0});
    ExpectNear(Quaternion::LookRotation({0, 0, -1}) * Vector3::up(), {0, 1, 0});
    // Halfway to 90 degrees about Y is 45 degrees, so forward becomes (sin 45, 0, cos 45), about
    // 0.707 each.
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    ExpectNear(half * Vector3::forward(), {std::sqrt(0.5f), 0, std::sqrt(0.5f)});
    ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), {1, 0, 0});
    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {0, 0, 1}) * Vector3::right(), {0, 0, 1});
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 30, 0)), 30.0f,
                1e-3f);
}

TEST(Math, ScalarHelpers) {
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    // The factor is clamped to 1, so the result is 10 and not 15.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 5.0f), 2.5f);
    // Wraps upwards to -1 + 5 = 4, where fmod would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 5.0f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    // The short way round: 350 - 10 = 340, less a full turn is -20.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
    // The result is not wrapped: 350 plus half of 20 is 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1, 10, 2), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.5f, 10, 2), 10.0f);
    float v = 0, x = 0;
    // 600 steps of 1/60 s make 10 s, far longer than the 0.3 s smoothing time; v carries the speed
    // from one step to the next.
    for (int i = 0; i < 600; ++i)
        x = Mathf::SmoothDamp(x, 10, v, 0.3f, Mathf::Infinity, 1.0f / 60);
    EXPECT_NEAR(x, 10.0f, 1e-3f);
}

TEST(Math, MatrixInverseAndProjection) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    ExpectNear((m.inverse() * m).MultiplyPoint({4, 5, 6}), {4, 5, 6});
    Matrix4x4 p = Matrix4x4::Perspective(60, 1.6f, 0.3f, 1000);
    // Points in front have positive z here; the near plane maps to -1 and the far plane to +1
    // after the divide by w.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.3f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 1000}).z, 1.0f, 1e-4f);
}
