// View-frustum culling: boxes against the planes of perspective and orthographic cameras,
// and bounds carried through transforms.
#include "engine/render/Bounds.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Frustum, KeepsWhatTheCameraSeesAndDropsTheRest) {
    // Camera at the origin looking down +Z, 60 degrees vertical, 16:9, 0.3..100 m.
    Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 100);
    // No view matrix is applied, so the planes are in camera space, which here is world space too.
    Frustum f = Frustum::FromMatrix(proj);
    // `half` runs from the centre to a face. At depth 10 the view reaches 10 * tan 30 * 16/9 =
    // 10.26 to each side and 5.77 up: the box at x = 9.5 spans 8.5 to 10.5 and straddles the edge,
    // while the one at y = 12 starts at 11, clear of the top.
    struct Case {
        Vector3 centre, half;
        bool visible;
        const char* what;
    } cases[] = {
        {{0, 0, 10}, {1, 1, 1}, true, "straight ahead"},
        {{0, 0, -10}, {1, 1, 1}, false, "behind"},
        {{0, 0, 0.1f}, {0.05f, 0.05f, 0.05f}, false, "before the near plane"},
        {{0, 0, 150}, {1, 1, 1}, false, "beyond the far plane"},
        {{0, 0, 99.5f}, {1, 1, 1}, true, "straddling the far plane"},
        {{30, 0, 10}, {1, 1, 1}, false, "far to the right"},
        {{-30, 0, 10}, {1, 1, 1}, false, "far to the left"},
        {{0, 12, 10}, {1, 1, 1}, false, "above"},
        {{9.5f, 0, 10}, {1, 1, 1}, true, "at the right edge"},
        {{0, 0, -5}, {1, 1, 6}, true, "reaching forward from behind"},
        {{0, 0, 50}, {500, 0.1f, 500}, true, "huge ground plane"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.Intersects({c.centre, c.half}), c.visible) << c.what;
}

TEST(Frustum, FollowsTheViewOfAMovedCamera) {
    // The camera stands at x = 100 looking down -X: its view matrix takes world to camera space.
    Matrix4x4 camToWorld = Matrix4x4::TRS({100, 0, 0}, Quaternion::Euler(0, -90, 0), {1, 1, 1});
    // Applied from the right: world to camera, then projection. The planes therefore come out in
    // world space, and world boxes can be tested as they are.
    Matrix4x4 vp = Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000) * camToWorld.inverse();
    Frustum f = Frustum::FromMatrix(vp);
    EXPECT_TRUE(f.Intersects({{50, 0, 0}, {1, 1, 1}}));
    EXPECT_FALSE(f.Intersects({{150, 0, 0}, {1, 1, 1}}));
    // Beside the camera, at a depth of 1 at most, where the view reaches only 0.87 to each side.
    EXPECT_FALSE(f.Intersects({{100, 0, 50}, {1, 1, 1}}));
}

TEST(Frustum, OrthographicVolumeIsABox) {
    Frustum f = Frustum::FromMatrix(Matrix4x4::Ortho(-5, 5, -3, 3, 0.3f, 50));
    EXPECT_TRUE(f.Intersects({{4.5f, 2.5f, 20}, {0.1f, 0.1f, 0.1f}}));
    // Depth does not widen this volume: the box starts at x = 5.4, past the side at 5.
    EXPECT_FALSE(f.Intersects({{5.5f, 0, 20}, {0.1f, 0.1f, 0.1f}}));
    EXPECT_FALSE(f.Intersects({{0, 0, 60}, {0.1f, 0.1f, 0.1f}}));
}

TEST(Bounds, TransformedBoxHoldsEveryTransformedCorner) {
    Bounds b{{1, 2, 3}, {1, 0.5f, 2}};
    Matrix4x4 m = Matrix4x4::TRS({10, 0, -4}, Quaternion::Euler(30, 45, 10), {2, 1, 3});
    Bounds t = b.Transformed(m);
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the side on one axis: i = 5 (binary 101) gives +x, -y, +z.
        Vector3 c{b.center.x + (i & 1 ? 1 : -1) * b.extents.x,
                  b.center.y + (i & 2 ? 1 : -1) * b.extents.y,
                  b.center.z + (i & 4 ? 1 : -1) * b.extents.z};
        Vector3 w = m.MultiplyPoint3x4(c);
        // The margin absorbs float rounding, as corners may lie exactly on the faces of a tight
        // box.
        Bounds grown{t.center, t.extents + Vector3{1e-4f, 1e-4f, 1e-4f}};
        EXPECT_TRUE(grown.Contains(w)) << i;
    }
    // And it is tight: a pure translation keeps the size.
    Bounds moved = b.Transformed(Matrix4x4::TRS({5, 5, 5}, Quaternion::identity(), {1, 1, 1}));
    EXPECT_NEAR(moved.extents.z, 2.0f, 1e-5f);
    EXPECT_NEAR(moved.center.x, 6.0f, 1e-5f);
}

} // namespace
