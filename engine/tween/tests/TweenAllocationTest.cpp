// Steady-state tween frames must not touch the heap. This executable counts every allocation
// through a replaced global allocator, so it is kept apart from the other tween tests.
#include "engine/core/testing/EngineFixture.h"
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include "engine/core/testing/CountingAllocator.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {
class Swatch : public Component {
  public:
    Color color;
};
class Sink : public Behaviour {
  public:
    float last = 0;
    void Take(float v) { last = v; }
    int laps = 0;
    // Starts the next lap from its own completion call: pooled slots must be reused.
    void Lap() {
        ++laps;
        Tween::MoveBy(gameObject(), {0, 1, 0}, 0.1f, {.onComplete = "Lap"});
    }
};
} // namespace

ENGINE_REGISTER_TYPE(Swatch, engine::Component) {
    type.field("color", &Swatch::color);
}
ENGINE_REGISTER_TYPE(Sink, engine::Behaviour) {
    type.method("Take", &Sink::Take).method("Lap", &Sink::Lap);
}

class TweenAllocation : public enginetest::EngineFixture {};

TEST_F(TweenAllocation, SteadyStateFramesAllocateNothing) {
    const std::vector<Vector3> path = {{0, 0, 0}, {5, 0, 5}, {10, 0, 0}, {15, 0, 5}};
    float sum = 0;
    std::vector<Sink*> sinks;
    for (int i = 0; i < 100; ++i) {
        GameObject* go = GameObject::Create("T");
        go->AddComponent<Swatch>();
        go->AddComponent<Sink>();
        const TweenOptions pingPong{.ease = EaseType::EaseInOutSine,
                                    .loopType = LoopType::PingPong};
        // Each kind on its own object, so none replaces another.
        GameObject* mover = GameObject::Create("M");
        Tween::MoveAlongPath(mover, path, 0.7f, {.loopType = LoopType::Loop, .orientToPath = true});
        Tween::MoveTo(GameObject::Create("P"), {1, 2, 3}, 0.5f, pingPong);
        Tween::ScaleTo(go, {2, 2, 2}, 0.3f, pingPong);
        Tween::RotateBy(go, {0, 90, 0}, 0.4f, {.loopType = LoopType::Loop});
        Tween::PunchPosition(go, {0, 1, 0}, 0.6f, {.loopType = LoopType::Loop});
        Tween::FadeTo(go, 0.0f, 0.5f, pingPong);
        Tween::ValueTo(go, 0.0f, 1.0f, 0.25f, [&sum](float v) { sum += v; },
                       {.loopType = LoopType::PingPong, .onUpdate = "Take"});
        // Short finite tweens that finish with a completion call which starts the next one.
        GameObject* lapper = GameObject::Create("F");
        sinks.push_back(lapper->AddComponent<Sink>());
        Tween::MoveBy(lapper, {0, 1, 0}, 0.1f, {.onComplete = "Lap"});
    }
    for (int i = 0; i < 120; ++i)
        Engine::Frame(1.0 / 60);
    const long before = engine::testing::AllocationCount();
    for (int i = 0; i < 300; ++i)
        Engine::Frame(1.0 / 60);
    EXPECT_EQ(engine::testing::AllocationCount() - before, 0)
        << "heap allocations during 300 tween frames";
    EXPECT_GT(sum, 0.0f);
    EXPECT_GE(sinks.front()->laps, 30); // the laps did run during the counted frames
    Engine::Shutdown();
}
