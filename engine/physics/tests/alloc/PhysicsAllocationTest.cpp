// Steady-state physics steps must not touch the heap: a train running through trigger
// volumes, past a static box it collides with, while free bodies fall and settle. This
// executable replaces the global allocator with a counting one, so it stands apart.
#include "../PhysicsFixture.h"

#include "engine/core/testing/CountingAllocator.h"

using namespace phystest;

namespace {
// The handlers only change an integer, so they add no heap use of their own to the measured steps.
class Counter : public Behaviour {
  public:
    int events = 0;
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerStay(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
    void OnCollisionEnter(const Collision& c) override { events += c.contactCount(); }
    void OnCollisionStay(const Collision& c) override { events += c.contactCount(); }
    void OnCollisionExit(const Collision&) override { ++events; }
};
} // namespace

TEST(PhysicsAllocation, SteadyStateStepsAllocateNothing) {
    ResetEngine();
    Track("A", Line({0, 0, 0}, {0, 0, 500}, 10));
    Track("B", Line({0, 0, 500}, {0, 0, 3000}, 10));
    GameObject* ground = GameObject::Create("Ground");
    // The top face lies at y = 0, level with the rails, and the slab runs from z = -100 to z =
    // 3100.
    ground->transform()->setPosition({0, -0.5f, 1500});
    ground->AddComponent<BoxCollider>()->size = {100, 1, 3200};
    for (int i = 0; i < 100; ++i) {
        GameObject* zone = GameObject::Create("Zone");
        // The zones stand 20 m apart from z = 30 to z = 2010, so the running train keeps entering
        // and leaving them while allocations are counted.
        zone->transform()->setPosition({0, 1.5f, 30.0f + 20.0f * i});
        auto* b = zone->AddComponent<BoxCollider>();
        b->size = {4, 4, 2};
        b->isTrigger = true;
        zone->AddComponent<Counter>();
    }
    for (int i = 0; i < 5; ++i) {
        GameObject* crate = GameObject::Create("Crate");
        // The crates start at heights from 3 to 7 m, beside the line. The highest falls 6.5 m in
        // about 1.15 s, so they all land during the warm-up.
        crate->transform()->setPosition({8, 3.0f + i, 40.0f * i});
        crate->AddComponent<BoxCollider>();
        crate->AddComponent<Rigidbody>();
        crate->AddComponent<Counter>();
    }
    GameObject* root = GameObject::Create("Train");
    root->transform()->setPosition({0, 0, 20});
    auto* train = root->AddComponent<RailTrain>();
    for (int c = 0; c < 4; ++c) {
        Rigidbody* coach = Body(root, "Coach", {0, 1.5f, -14.0f * c}, 10);
        coach->gameObject()->AddComponent<Counter>();
        for (int w = 0; w < 2; ++w) {
            Rigidbody* wheel = Body(root, "Wheel", {0, 0.5f, -14.0f * c + 4 - 8.0f * w}, 1, 0.5f);
            wheel->maxAngularVelocity = 50;
            wheel->gameObject()->AddComponent<Driver>()->torque = 40;
        }
    }
    // These 2 seconds of warm-up let first contacts and growing buffers allocate before the count
    // starts.
    Steps(100);
    ASSERT_TRUE(train->onRails());

    const long before = engine::testing::AllocationCount();
    Steps(600);
    // The difference is taken before the next check, so nothing the test macros allocate can enter
    // it.
    const long during = engine::testing::AllocationCount() - before;
    EXPECT_EQ(during, 0);
    EXPECT_TRUE(train->onRails());
    // This shows that the count was not taken over a standing train. The cap of 50 rad/s on 0.5 m
    // wheels allows 25 m/s, or up to 300 m in the 600 steps.
    EXPECT_GT(train->distance(), 100.0);
}
