// The small train helpers: the path mover, the raw speed probe and the free wheel set-up.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "levelrun/TrainMoveTest.h"
#include "levelrun/TrainSpeed.h"
#include "levelrun/Tyrecheck.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vector3;

namespace {
// Steps whole frames until their sum reaches the time asked for, so a run can overshoot by up to a
// frame; 0.05 s is about three frames.
void RunFor(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60)
        engine::Engine::Frame(1.0 / 60);
}
} // namespace

class TrainHelpers : public enginetest::EngineFixture {};

TEST_F(TrainHelpers, PathMoverFollowsItsPathFromTheFirstPoint) {
    engine::EngineConfig cfg;
    cfg.contentDir = TRAINSIM_TEST_SOURCE_DIR "/content";
    StartEngine(cfg);
    GameObject* paths[2] = {GameObject::Create("PathA"), GameObject::Create("PathB")};
    const Vector3 points[3] = {{0, 0, 0}, {0, 0, 20}, {10, 0, 30}};
    // The points hang under PathB only, so the three-point check below also proves which path was
    // picked. The x offset of 100 keeps the start apart from the origin, where a mover that was
    // never placed would stand.
    for (int i = 0; i < 3; ++i) {
        GameObject* p = GameObject::Create("P" + std::to_string(i));
        p->transform()->SetParent(paths[1]->transform());
        p->transform()->setPosition(points[i] + Vector3(100, 0, 0));
    }
    GameObject* mover = GameObject::Create("Mover");
    // Held inactive until the fields are set: the path is checked straight after activation, with
    // no frame run in between.
    mover->SetActive(false);
    auto* m = mover->AddComponent<TrainMoveTest>();
    m->AllPaths = {engine::Ref<engine::Transform>(paths[0]->transform()),
                   engine::Ref<engine::Transform>(paths[1]->transform())};
    // Counts from zero, so 1 picks PathB.
    m->Level = 1;
    mover->SetActive(true);
    ASSERT_EQ(m->Path.size(), 3u);
    EXPECT_EQ(mover->transform()->position(), Vector3(100, 0, 0));
    RunFor(0.15);
    EXPECT_EQ(mover->transform()->position(), Vector3(100, 0, 0)) << "waits 0.2 s";
    // About 1.35 s in total, which leaves the mover between the first and last points.
    RunFor(1.2);
    const Vector3 mid = mover->transform()->position();
    EXPECT_GT(mid.z, 5);
    EXPECT_LT(mid.z, 30);
    RunFor(1.2);
    const Vector3 end = mover->transform()->position();
    EXPECT_NEAR(end.x, 110, 0.01);
    EXPECT_NEAR(end.z, 30, 0.01);
    // It faces along the path: at the end the path heads right and forward.
    EXPECT_GT(mover->transform()->forward().x, 0.3f);

    // A Level beyond AllPaths is a content error, not a crash.
    GameObject* bad = GameObject::Create("Bad");
    bad->SetActive(false);
    // AllPaths is empty here, so the mover must stay at the origin.
    bad->AddComponent<TrainMoveTest>()->Level = 5;
    bad->SetActive(true);
    RunFor(0.5);
    EXPECT_EQ(bad->transform()->position(), Vector3(0, 0, 0));
    engine::Engine::Shutdown();
}

TEST_F(TrainHelpers, SpeedProbeAndFreeWheel) {
    engine::EngineConfig cfg;
    cfg.contentDir = TRAINSIM_TEST_SOURCE_DIR "/content";
    StartEngine(cfg);
    // Both layer pairs start opposite to the values expected below, so the checks pass only if
    // activating the wheel changes them.
    engine::Physics::IgnoreLayerCollision(0, 8, false);
    engine::Physics::IgnoreLayerCollision(8, 8, true);
    GameObject* wheel = GameObject::Create("Wheel");
    wheel->SetActive(false);
    auto* rb = wheel->AddComponent<engine::Rigidbody>();
    // Falling would add to the measured speed: 0.05 s of earth gravity gives about 0.5 m/s
    // downwards, making 5.02 and missing the 0.01 tolerance.
    rb->useGravity = false;
    wheel->AddComponent<Tyrecheck>();
    auto* probe = wheel->AddComponent<TrainSpeed>();
    wheel->SetActive(true);
    EXPECT_EQ(rb->maxAngularVelocity, 50);
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(0, 8));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(8, 8));
    // The speed is the vector's length: the root of 9 + 16 is 5.
    rb->setVelocity({3, 0, 4});
    RunFor(0.05);
    EXPECT_NEAR(probe->CurSpeed, 5, 0.01);
    engine::Engine::Shutdown();
}
