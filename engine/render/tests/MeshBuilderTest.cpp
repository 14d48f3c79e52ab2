// Mesh building: closed solids with outward normals and clockwise front faces, transforms
// (mirroring included), triangulation of concave outlines and the generated model library.
#include "engine/render/MeshBuilder.h"
#include "engine/render/meshes/ModelLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

/// Every triangle's winding agrees with its stored normal, and that normal points away from
/// `inside` (true for convex solids around that point).
void ExpectOutwardAndConsistent(const Mesh& m, const Vector3& inside, const char* what) {
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position);
        if (n.magnitude() < 1e-9f) continue; // degenerate slivers at cone tips
        n = n.normalized();
        EXPECT_GT(Vector3::Dot(n, a.normal), 0.99f) << what << " triangle " << i / 3;
        Vector3 centre = (a.position + b.position + c.position) / 3.0f;
        EXPECT_GT(Vector3::Dot(n, centre - inside), 0.0f)
            << what << " triangle " << i / 3 << " faces inwards";
    }
}

/// Signed volume by the divergence theorem: positive and equal to the solid's volume when
/// the surface is closed and wound consistently outward.
float Volume(const Mesh& m) {
    double v = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vector3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                c = m.vertices[m.indices[i + 2]].position;
        // Clockwise front faces: (b-a)x(c-a) is outward, so a·(b×c) is the outward volume.
        v += Vector3::Dot(a, Vector3::Cross(b, c));
    }
    return static_cast<float>(v / 6.0);
}

TEST(MeshBuilder, PrimitivesAreClosedOutwardSolidsOfTheRightVolume) {
    const float pi = 3.14159265f;
    struct Case {
        const char* name;
        void (*build)(MeshBuilder&);
        Vector3 inside;
        float volume, tolerance;
    } cases[] = {
        {"box",
         [](MeshBuilder& b) {
             b.Box({1, 2, 3}, {2, 4, 6});
         },
         {1, 2, 3},
         48.0f,
         1e-3f},
        {"cylinder",
         [](MeshBuilder& b) {
             b.Cylinder({0, 0, 0}, 1, 2, MeshBuilder::Axis::X, 64);
         },
         {0, 0, 0},
         2 * pi,
         0.02f},
        {"cone",
         [](MeshBuilder& b) {
             b.Cone({0, 0, 0}, 1, 0, 3, MeshBuilder::Axis::Y, 64);
         },
         {0, 0.5f, 0},
         pi,
         0.02f},
        {"sphere",
         [](MeshBuilder& b) {
             b.Sphere({0, 0, 0}, 1, 48);
         },
         {0, 0, 0},
         4.0f / 3.0f * pi,
         0.03f},
        {"prism",
         [](MeshBuilder& b) {
             const Vector2 tri[] = {{0, 0}, {2, 0}, {0, 2}};
             b.Prism(tri, -1, 1);
         },
         {0.5f, 0.5f, 0},
         4.0f,
         1e-3f},
    };
    for (const Case& c : cases) {
        MeshBuilder b;
        c.build(b);
        auto m = b.Build();
        ExpectOutwardAndConsistent(*m, c.inside, c.name);
        EXPECT_NEAR(Volume(*m), c.volume, c.volume * c.tolerance) << c.name;
    }
}

TEST(MeshBuilder, TransformsMoveGeometryAndMirroringKeepsFacesOutward) {
    MeshBuilder b;
    b.Push({10, 0, 0}, {0, 90, 0});
    b.Box({0, 0, 1}, {1, 1, 1}); // box one metre ahead of a frame turned to face +X
    b.Pop();
    Matrix4x4 mirror = Matrix4x4::TRS({0, 0, 0}, Quaternion::identity(), {-1, 1, 1});
    b.Push(mirror);
    b.Box({5, 0, 0}, {1, 1, 1});
    b.Pop();
    auto m = b.Build();
    ASSERT_EQ(m->triangleCount(), 24);
    EXPECT_NEAR(m->bounds.max().x, 11.5f, 1e-4f);
    EXPECT_NEAR(m->bounds.min().x, -5.5f, 1e-4f);
    EXPECT_NEAR(Volume(*m), 2.0f, 1e-3f);
    Mesh first, second;
    first.vertices.assign(m->vertices.begin(), m->vertices.begin() + 36);
    second.vertices.assign(m->vertices.begin() + 36, m->vertices.end());
    for (uint32_t i = 0; i < 36; ++i)
        first.indices.push_back(i), second.indices.push_back(i);
    ExpectOutwardAndConsistent(first, {11, 0, 0}, "turned box");
    ExpectOutwardAndConsistent(second, {-5, 0, 0}, "mirrored box");
}

TEST(MeshBuilder, MergeAppliesTransformAndTint) {
    MeshBuilder b;
    b.SetColor({1, 1, 1, 1}).Box({0, 0, 0}, {1, 1, 1});
    auto part = b.Build();
    b.SetColor({0, 0, 0, 1}).Box({0, 0, 0}, {1, 1, 1});
    b.Merge(*part, Matrix4x4::TRS({0, 3, 0}, Quaternion::identity(), {2, 2, 2}), {1, 0, 0, 1});
    auto m = b.Build();
    EXPECT_EQ(m->triangleCount(), 24);
    EXPECT_NEAR(Volume(*m), 1.0f + 8.0f, 1e-3f);
    EXPECT_EQ(m->vertices.back().color, (Color32{255, 0, 0, 255}));
    EXPECT_NEAR(m->bounds.max().y, 4.0f, 1e-4f);
}

// What is added onto a surface is drawn before it (the depth test then rejects the surface
// under it unshaded), merged parts included: the order of parts is the reverse of the calls.
TEST(MeshBuilder, PartsAddedLaterComeFirstMergedPartsIncluded) {
    auto colourOfTriangle = [](const Mesh& m, size_t t) {
        return m.vertices[m.indices[3 * t]].color;
    };
    const Color32 base{10, 10, 10, 255}, detail{200, 0, 0, 255}, top{0, 200, 0, 255};
    MeshBuilder b;
    b.SetColor(base.ToColor()).Quad({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0});
    b.SetColor(detail.ToColor()).Quad({0, 0.01f, 0}, {0, 0.01f, 1}, {1, 0.01f, 1}, {1, 0.01f, 0});
    auto part = b.Build();
    ASSERT_EQ(part->triangleCount(), 4);
    EXPECT_EQ(colourOfTriangle(*part, 0), detail);
    EXPECT_EQ(colourOfTriangle(*part, 3), base);

    b.Merge(*part);
    b.SetColor(top.ToColor()).Quad({0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0});
    auto whole = b.Build();
    ASSERT_EQ(whole->triangleCount(), 6);
    const Color32 expected[] = {top, top, detail, detail, base, base};
    for (size_t t = 0; t < 6; ++t)
        EXPECT_EQ(colourOfTriangle(*whole, t), expected[t]) << "triangle " << t;
}

TEST(MeshBuilder, TriangulatesConcaveOutlinesInEitherWinding) {
    // An L shape (area 3) and the same reversed; a degenerate line gives nothing.
    std::vector<Vector2> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> t = MeshBuilder::Triangulate(ell);
        ASSERT_EQ(t.size(), 12u);
        float area = 0;
        for (size_t i = 0; i < t.size(); i += 3) {
            Vector2 a = ell[t[i]], b = ell[t[i + 1]], c = ell[t[i + 2]];
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
        }
        EXPECT_NEAR(area, 3.0f, 1e-4f);
        std::reverse(ell.begin(), ell.end());
    }
    std::vector<Vector2> line = {{0, 0}, {1, 0}, {2, 0}};
    EXPECT_TRUE(MeshBuilder::Triangulate(line).empty());
}

TEST(MeshBuilder, SweepFollowsThePathWithTheOutlineUpright) {
    const Vector2 square[] = {{-0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {-0.5f, 1}};
    std::vector<Vector3> path = {{0, 0, 0}, {0, 0, 10}, {10, 0, 20}};
    MeshBuilder b;
    b.Sweep(square, path, true, true);
    auto m = b.Build();
    EXPECT_EQ(m->triangleCount(), 2 * 4 * 2 + 2 * 2);
    EXPECT_NEAR(m->bounds.min().y, 0.0f, 1e-4f);
    EXPECT_NEAR(m->bounds.max().y, 1.0f, 1e-4f);
    EXPECT_NEAR(m->bounds.max().z, 20.0f + 0.5f * std::sqrt(0.5f), 0.05f);
}

TEST(ModelLibrary, EveryModelBuildsWithinItsBudget) {
    auto names = ModelLibrary::Names();
    for (const char* required :
         {"models/train1_engine", "models/train6_engine", "models/coach1", "models/coach6",
          "models/track_straight", "models/platform", "models/signal", "models/crossing_gate",
          "models/car", "models/pedestrian", "models/tree", "models/building",
          "models/terrain_tile", "models/cab_interior", "models/cab_throttle_lever",
          "models/cab_brake_handle", "models/cab_turn_lever", "models/cab_gauge"})
        EXPECT_NE(std::find(names.begin(), names.end(), required), names.end()) << required;
    for (const std::string& n : names) {
        auto m = ModelLibrary::Build(n);
        ASSERT_TRUE(m) << n;
        EXPECT_GT(m->triangleCount(), 0) << n;
        // Software rendering is the floor: no single model may cost more than this.
        EXPECT_LT(m->triangleCount(), 6000) << n;
        for (const Vertex& v : m->vertices)
            ASSERT_NEAR(v.normal.magnitude(), 1.0f, 1e-3f) << n;
    }
    // Rolling stock stands on the rails: the lowest point is the wheel tread at rail top.
    for (int i = 1; i <= 6; ++i) {
        auto e = ModelLibrary::Build("models/train" + std::to_string(i) + "_engine");
        EXPECT_NEAR(e->bounds.min().y, 0.0f, 0.02f) << i;
        EXPECT_LT(e->bounds.max().x, 1.7f) << i;
    }
}

} // namespace
