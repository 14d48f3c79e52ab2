// Ray casts: from a camera through the screen, and plain rays with masks and triggers.
#include "PhysicsFixture.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"

using namespace phystest;

namespace {

// The collider keeps its default size, which the tests here take to be 1 m a side: a box at z = 10
// has its front face at z = 9.5.
GameObject* Box(const std::string& name, const Vector3& at, int layer = 0, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(at);
    go->layer = layer;
    auto* b = go->AddComponent<BoxCollider>();
    b->isTrigger = trigger;
    return go;
}

class Raycasts : public ::testing::Test {
  protected:
    void SetUp() override { ResetEngine(); }
};

} // namespace

TEST_F(Raycasts, CameraRayThroughTheMiddleHitsTheNearerBox) {
    // Far is made first, so a cast that returned the first collider made rather than the nearest
    // would fail here.
    Box("Far", {0, 0, 20});
    Box("Near", {0, 0, 10});
    GameObject* cam = GameObject::Create("Camera");
    auto* camera = cam->AddComponent<Camera>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::RaycastFromScreen(*camera, {640, 400}, hit));
    EXPECT_EQ(hit.gameObject()->name, "Near");
    // The ray starts on the near clip plane.
    EXPECT_NEAR(hit.distance, 9.5f - camera->nearClipPlane, 1e-3f);
    // The distance depends on where the ray starts, but the point is in world space, so it is the
    // box's front face whatever the near plane is. The normal points back at the camera.
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

TEST_F(Raycasts, MasksTriggersAndDisabledCollidersAreSkipped) {
    struct Case {
        const char* name;
        int nearLayer;
        bool nearTrigger, nearEnabled;
        int mask;
        QueryTriggerInteraction triggers;
        const char* expect;
    };
    // Far is hittable in each case, so a skipped Near shows up as a hit on Far rather than as a
    // miss. The mask ~(1 << 8) clears bit 8 alone, which drops layer 8 and keeps layer 0, where
    // Far stands.
    const Case cases[] = {
        {"plain", 0, false, true, Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal,
         "Near"},
        {"near box masked out", 8, false, true, ~(1 << 8), QueryTriggerInteraction::UseGlobal,
         "Far"},
        {"ignore raycast layer", 2, false, true, Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal, "Far"},
        {"trigger hit by default", 0, true, true, Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal, "Near"},
        {"trigger ignored", 0, true, true, Physics::AllLayers, QueryTriggerInteraction::Ignore,
         "Far"},
        {"disabled collider", 0, false, false, Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal, "Far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not per case, so the boxes of the case before must be cleared
        // here.
        ResetEngine();
        Box("Far", {0, 0, 20});
        GameObject* near = Box("Near", {0, 0, 10}, c.nearLayer, c.nearTrigger);
        near->GetComponent<Collider>()->setEnabled(c.nearEnabled);
        RaycastHit hit;
        // The direction has length 2, so the cast must cope with one that is not normalized.
        ASSERT_TRUE(
            Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, Mathf::Infinity, c.mask, c.triggers));
        EXPECT_EQ(hit.gameObject()->name, c.expect);
    }
    // Out of reach, and a box moved away by its transform.
    ResetEngine();
    GameObject* b = Box("Only", {0, 0, 10});
    // The front face is 9.5 m away: a reach of 5 stops short of it and a reach of 11 gets there.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 5.0f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 11.0f));
    // The box now spans x from 4.5 to 5.5, clear of the ray at x = 0. No step runs in between, so
    // the query itself has to notice the moved transform.
    b->transform()->setPosition({5, 0, 10});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 11.0f));
}

TEST_F(Raycasts, EveryShapeAnswersAtItsSurface) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*make)(GameObject*);
        float top; // world height where a ray from above meets the shape
    };
    const Case cases[] = {
        {"box",
         [](GameObject* g) {
             g->AddComponent<BoxCollider>()->size = {2, 1, 2};
         },
         0.5f},
        {"box, scaled and off centre",
         [](GameObject* g) {
             g->transform()->setLocalScale({2, 2, 2});
             auto* b = g->AddComponent<BoxCollider>();
             // The centre is scaled along with the size: 0.25 * 2 + 0.5 * 2 = 1.5.
             b->center = {0, 0.25f, 0};
         },
         1.5f},
        {"sphere", [](GameObject* g) { g->AddComponent<SphereCollider>()->radius = 0.75f; }, 0.75f},
        {"capsule along Y",
         [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             c->radius = 0.5f;
             // The height includes both round caps, so the top is at 3 / 2 = 1.5 and not at 1.5 +
             // 0.5.
             c->height = 3;
         },
         1.5f},
        {"capsule along X",
         [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             c->height = 3;
             // Direction 0 lays the capsule along X, so the ray meets its side and the height no
             // longer counts: the expected 0.5 is the default radius.
             c->direction = 0;
         },
         0.5f},
        {"triangle mesh",
         [](GameObject* g) {
             auto* m = g->AddComponent<MeshCollider>();
             m->vertices = {{-2, 0.25f, -2}, {2, 0.25f, -2}, {2, 0.25f, 2}, {-2, 0.25f, 2}};
             // Both triangles are wound so that their normals point up, towards the ray. The ray
             // at x = z = 0 comes down on the diagonal they share, so a gap between them would
             // show as a miss.
             m->triangles = {0, 2, 1, 0, 3, 2};
         },
         0.25f},
        {"convex mesh",
         [](GameObject* g) {
             auto* m = g->AddComponent<MeshCollider>();
             m->vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}, {0, 0.6f, 0}};
             // No triangles are given: a convex shape is built from its points alone. The ray
             // comes down on the tip at y = 0.6.
             m->convex = true;
         },
         0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        GameObject* g = GameObject::Create("Shape");
        c.make(g);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
        EXPECT_NEAR(hit.point.y, c.top, 0.02f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 0.02f);
        EXPECT_EQ(hit.gameObject(), g);
    }
}

TEST_F(Raycasts, BrokenMeshIsLeftOutWithAMessage) {
    int errors = 0;
    std::string last;
    // The listener holds references to errors and last, so it must be removed before they go out
    // of scope. The checks up to that point are EXPECTs, since a failing ASSERT would return early
    // and leave it registered.
    int id = Log::AddListener([&](LogLevel l, std::string_view line) {
        if (l == LogLevel::Error) ++errors, last = line;
    });
    GameObject* g = GameObject::Create("Bed");
    auto* m = g->AddComponent<MeshCollider>();
    m->vertices = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}};
    // With three vertices the valid indices are 0 to 2, so 7 is out of range.
    m->triangles = {0, 1, 7};
    // The empty mesh waited quietly; the broken one is refused once, with the fix named.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20.0f));
    // More steps with the mesh still broken must not repeat the message.
    Steps(3);
    EXPECT_EQ(errors, 1);
    EXPECT_NE(last.find("'Bed'"), std::string::npos);
    EXPECT_NE(last.find("triangle index 7"), std::string::npos);
    // Mended, it takes part.
    m->triangles = {0, 2, 1};
    // The ray drops well inside the triangle; at x = z = 0 it would fall on the slanted edge.
    EXPECT_TRUE(Physics::Raycast({1, 10, -1}, {0, -1, 0}, 20.0f));
    Log::RemoveListener(id);
    EXPECT_EQ(errors, 1);
}
