// Free bodies in the Bullet world: force modes, drag, constraints, kinematic bodies, and a
// body that starts or stops being simulated at run time.
#include "PhysicsFixture.h"

using namespace phystest;

namespace {

class FreeBodies : public ::testing::Test {
  protected:
    void SetUp() override { ResetEngine(); }
};

Rigidbody* Crate(const Vector3& at, float mass = 2) {
    GameObject* go = GameObject::Create("Crate");
    go->transform()->setPosition(at);
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = mass;
    return rb;
}

} // namespace

TEST_F(FreeBodies, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        const char* name;
        ForceMode mode;
        float expectedVz; // after one 0.02 s step, for a value of 10 on a 2 kg body
    };
    const Case cases[] = {
        {"force", ForceMode::Force, 10 * 0.02f / 2},
        {"impulse", ForceMode::Impulse, 10 / 2.0f},
        {"velocity change", ForceMode::VelocityChange, 10},
        {"acceleration", ForceMode::Acceleration, 10 * 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        Rigidbody* rb = Crate({0, 10, 0});
        rb->useGravity = false;
        rb->AddForce({0, 0, 10}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().z, c.expectedVz, 1e-4f);
        // Nothing more without new forces.
        Steps(1);
        EXPECT_NEAR(rb->velocity().z, c.expectedVz, 1e-4f);
    }
}

TEST_F(FreeBodies, DragScalesVelocityEveryStep) {
    Rigidbody* rb = Crate({0, 10, 0});
    rb->useGravity = false;
    rb->drag = 5;
    rb->setVelocity({0, 0, 8});
    Steps(10);
    EXPECT_NEAR(rb->velocity().z, 8 * std::pow(0.9f, 10), 1e-3f);
    rb->drag = 100; // max(0, 1 - 2): stops at once
    Steps(1);
    EXPECT_EQ(rb->velocity().z, 0.0f);
}

TEST_F(FreeBodies, GravityConstraintsAndKinematicFlag) {
    Rigidbody* falling = Crate({0, 50, 0});
    Rigidbody* frozen = Crate({5, 50, 0});
    frozen->constraints = RigidbodyConstraints::FreezePositionY;
    Rigidbody* kinematic = Crate({10, 50, 0});
    kinematic->isKinematic = true;
    Steps(50); // one second
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(falling->position().y, 50 - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(frozen->position().y, 50, 1e-4f);
    EXPECT_NEAR(kinematic->position().y, 50, 1e-4f);
    // Released: the frozen one falls, the kinematic one follows its transform only.
    frozen->constraints = RigidbodyConstraints::None;
    kinematic->transform()->setPosition({10, 40, 0});
    Steps(25);
    EXPECT_NEAR(frozen->position().y, 50 - 0.5f * 9.81f * 0.25f, 0.1f); // from rest
    EXPECT_NEAR(kinematic->position().y, 40, 1e-4f);
    kinematic->isKinematic = false;
    Steps(25);
    EXPECT_LT(kinematic->position().y, 39.0f);
}

TEST_F(FreeBodies, BodyAddedAndRemovedAtRunTime) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {50, 1, 50};
    GameObject* box = GameObject::Create("Box");
    box->transform()->setPosition({0, 5, 0});
    box->AddComponent<BoxCollider>();
    Steps(20);
    EXPECT_NEAR(box->transform()->position().y, 5, 1e-4f); // static: stays
    auto* rb = box->AddComponent<Rigidbody>();
    for (int i = 0; i < 500 && !rb->IsSleeping(); ++i)
        Steps(1);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f); // resting on the ground
    Destroy(rb);
    Steps(1);
    box->transform()->setPosition({0, 5, 0});
    Steps(20);
    EXPECT_NEAR(box->transform()->position().y, 5, 1e-4f); // static again
    // A ray still finds it where its transform put it.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), box);
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
}

TEST_F(FreeBodies, SurfacesBounceAndSlideAsSet) {
    struct Case {
        const char* name;
        float friction, bounciness; // of the falling or sliding body; the ground keeps 0.6 / 0
        bool slide;
        float minValue, maxValue; // rebound height or sliding distance, metres
    };
    const Case cases[] = {
        {"no bounce", 0.6f, 0.0f, false, -1, 0.05f},
        {"bouncy ball", 0.6f, 1.0f, false, 0.3f, 1.0f},
        // From 5 m/s a slide stops after v^2 / (2 mu g), mu the mean of the two surfaces.
        {"sliding with friction", 0.6f, 0.0f, true, 1.9f, 2.4f}, // mu 0.6: 2.12 m
        {"slippery body", 0.0f, 0.0f, true, 3.9f, 4.6f},         // mu 0.3: 4.25 m
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->setPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
        GameObject* go = GameObject::Create("Body");
        go->transform()->setPosition({0, c.slide ? 0.5f : 2.5f, 0});
        Collider* col = c.slide ? static_cast<Collider*>(go->AddComponent<BoxCollider>())
                                : static_cast<Collider*>(go->AddComponent<SphereCollider>());
        col->friction = c.friction;
        col->bounciness = c.bounciness;
        auto* rb = go->AddComponent<Rigidbody>();
        if (c.slide) {
            rb->constraints = RigidbodyConstraints::FreezeRotation;
            Steps(5);
            rb->setVelocity({0, 0, 5});
            Steps(100);
            const float z = go->transform()->position().z;
            EXPECT_GE(z, c.minValue);
            EXPECT_LE(z, c.maxValue);
        } else {
            // Fall 2 m, then watch the highest point after the first touch.
            float peak = -1;
            bool touched = false;
            for (int i = 0; i < 150; ++i) {
                Steps(1);
                const float y = go->transform()->position().y - 0.5f;
                if (y < 0.05f)
                    touched = true;
                else if (touched)
                    peak = std::max(peak, y);
            }
            EXPECT_TRUE(touched);
            EXPECT_GE(peak, c.minValue);
            EXPECT_LE(peak, c.maxValue);
        }
    }
}
