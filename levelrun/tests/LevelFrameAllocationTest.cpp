// The per-frame paths of the level run (throttle source, speed measurement and display, wheel
// drive) allocate nothing but new display texts. This executable counts every heap allocation,
// so it is kept apart from the other tests.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/prefs/Prefs.h"
#include "levelrun/MoveTrain.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"

#include "engine/core/testing/CountingAllocator.h"

#include <gtest/gtest.h>

class LevelFrameAllocation : public enginetest::EngineFixture {};

TEST_F(LevelFrameAllocation, ThrottleSpeedDisplayAndDriveAllocateOnlyNewTexts) {
    engine::EngineConfig cfg;
    cfg.contentDir = TRAINSIM_TEST_SOURCE_DIR "/content";
    StartEngine(cfg);
    engine::Prefs::SetInt("SelTrain", 3);
    engine::SceneManager::LoadScene("Level1");
    for (int i = 0; i < 30; ++i)
        engine::Engine::Frame(1.0 / 60);
    TrainController* c = TrainController::instance.live();
    ASSERT_NE(c, nullptr) << engine::SceneManager::lastError();
    TrainSelfControll* s = c->Scon.live();
    ASSERT_NE(s, nullptr);
    auto wheels = c->TrainOnTrack->GetComponentsInChildren<MoveTrain>();
    ASSERT_FALSE(wheels.empty());

    auto frame = [&] {
        c->Update();
        for (MoveTrain* w : wheels)
            w->FixedUpdate();
        s->Update();
        c->LateUpdate();
    };
    // Steady speed: nothing at all.
    frame();
    long before = engine::testing::AllocationCount();
    for (int i = 0; i < 1000; ++i)
        frame();
    EXPECT_EQ(engine::testing::AllocationCount() - before, 0);

    // A changing speed allocates at most the new speed texts.
    s->engineRb.reset();
    before = engine::testing::AllocationCount();
    for (int i = 0; i < 100; ++i) {
        s->CurSpeed = static_cast<float>(i);
        frame();
    }
    EXPECT_LE(engine::testing::AllocationCount() - before, 100);
    engine::Engine::Shutdown();
}
