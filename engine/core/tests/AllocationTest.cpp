// Steady-state frames must not touch the heap. This executable replaces the global allocator
// with a counting one, so it is kept apart from the other core tests.
#include "CoreTestTypes.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include "engine/core/testing/CountingAllocator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;

namespace {
class Ticker : public Behaviour {
  public:
    int ticks = 0;
    void Update() override { transform()->Translate({0, 0, Time::deltaTime()}); }
    void FixedUpdate() override { ++ticks; }
    void Tick() { ++ticks; }
    Routine Loop() {
        for (;;) {
            co_await WaitForSeconds(0.1f);
            ++ticks;
            co_await NextFrame{};
        }
    }
};
} // namespace

ENGINE_REGISTER_TYPE(Ticker, Behaviour) {
    type.method("Tick", &Ticker::Tick);
}

TEST(Allocation, SteadyStateFramesAllocateNothing) {
    coretest::ResetEngine();
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("T");
        auto* t = go->AddComponent<Ticker>();
        t->InvokeRepeating("Tick", 0.05f, 0.05f);
        t->StartCoroutine(t->Loop());
        go->SendMessage("Tick");
    }
    for (int i = 0; i < 120; ++i)
        Engine::Frame(1.0 / 60); // warm-up: lists reach their size
    const long before = engine::testing::AllocationCount();
    for (int i = 0; i < 300; ++i)
        Engine::Frame(1.0 / 60);
    EXPECT_EQ(engine::testing::AllocationCount() - before, 0)
        << "heap allocations during 300 steady frames";
    Engine::Shutdown();
}

TEST(Allocation, CounterSeesAllocations) {
    // Guards the other allocation tests against a counter that never counts.
    const long before = engine::testing::AllocationCount();
    auto p = std::make_unique<std::string>(64, 'x');
    EXPECT_GT(engine::testing::AllocationCount(), before);
}
