// The per-frame paths of the AI trains and road traffic allocate nothing. This executable
// counts every heap allocation, so it is kept apart from the other tests.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/CountingAllocator.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "world/AIUsingMoveTo.h"
#include "world/AiTrainMove.h"
#include "world/DummyAITrainMove.h"
#include "world/MoveAiTrain.h"
#include "world/OffseMover.h"
#include "world/Patrol.h"

#include <gtest/gtest.h>

using namespace engine;

// Puts several movers and a scroller on one object and a physics-driven wheel on another, runs a
// few engine frames to get them started, then calls their updates directly. The heap allocation
// count is read before and after the measured passes, and the two readings must match.
class TrafficFrameAllocation : public enginetest::EngineFixture {};

TEST_F(TrafficFrameAllocation, MoversWheelsPedestriansAndScrollingAllocateNothing) {
    GameObject* go = GameObject::Create("Traffic");
    // Stays inactive until its references and speeds are filled in, so switching it on below never
    // exposes half-configured components.
    go->SetActive(false);
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    b->transform()->setPosition({0, 0, 20});
    auto* patrol = go->AddComponent<Patrol>();
    patrol->Pos1 = Ref<Transform>(a->transform());
    patrol->Pos2 = Ref<Transform>(b->transform());
    patrol->Speed = 30;
    auto* axis = go->AddComponent<MoveAiTrain>();
    axis->MovingXPlus = axis->MovingZMinus = true;
    axis->Speed = 3;
    auto* own = go->AddComponent<DummyAITrainMove>();
    own->CanMove = true;
    auto* to = go->AddComponent<AIUsingMoveTo>();
    to->Target = Ref<Transform>(b->transform());
    go->AddComponent<MeshRenderer>();
    auto* scroll = go->AddComponent<OffseMover>();
    GameObject* wheel = GameObject::Create("Wheel");
    wheel->SetActive(false);
    wheel->AddComponent<SphereCollider>();
    wheel->AddComponent<Rigidbody>()->useGravity = false;
    auto* drive = wheel->AddComponent<AiTrainMove>();
    drive->CanMove = true;
    drive->SpeedOfTrain = 5;
    go->SetActive(true);
    wheel->SetActive(true);
    // Whole frames come first so that one-time startup work falls outside the measured stretch.
    for (int i = 0; i < 5; ++i)
        Engine::Frame(1.0 / 60);

    // Calling the updates directly leaves the rest of an engine frame out of the count.
    auto frame = [&] {
        patrol->Update();
        axis->Update();
        own->Update();
        to->Update();
        scroll->Update();
        drive->Update();
    };
    // One uncounted pass absorbs allocations made only on a first direct call.
    frame();
    const long before = engine::testing::AllocationCount();
    for (int i = 0; i < 1000; ++i)
        frame();
    // The loop makes 6 x 1000 = 6000 update calls, and a single counted allocation in them fails
    // the test.
    EXPECT_EQ(engine::testing::AllocationCount() - before, 0);
    // EXPECT_EQ does not return on failure, so shutdown is still reached.
    Engine::Shutdown();
}
