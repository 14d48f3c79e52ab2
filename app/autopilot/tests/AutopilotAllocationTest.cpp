// The autopilot's frame (reading the level, planning, working the slider) allocates nothing
// while it cruises; only its log lines, at events, do. This executable counts every heap
// allocation, so it is kept apart from the other tests.
#include "app/autopilot/Autopilot.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/prefs/Prefs.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"

#include "engine/core/testing/CountingAllocator.h"

#include <gtest/gtest.h>

class AutopilotAllocation : public enginetest::EngineFixture {};

TEST_F(AutopilotAllocation, CruisingFramesAllocateNothing) {
    engine::EngineConfig cfg;
    cfg.contentDir = TRAINSIM_TEST_SOURCE_DIR "/content";
    StartEngine(cfg);
    engine::Prefs::SetInt("SelTrain", 3);
    engine::SceneManager::LoadScene("Level1");
    autopilot::Autopilot& pilot = autopilot::Autopilot::instance();
    pilot.Enable(false);

    // Through the opening and up to cruising speed.
    TrainController* c = nullptr;
    for (int i = 0; i < 60 * 120; ++i) {
        engine::Engine::Frame(1.0 / 60);
        c = TrainController::instance.live();
        if (c && c->Scon && c->Scon->CurSpeed > 35 && !c->inAction) break;
    }
    ASSERT_NE(c, nullptr) << engine::SceneManager::lastError();
    ASSERT_GT(c->Scon->CurSpeed, 35) << "the autopilot did not pull away";

    // Ten seconds of cruising: the autopilot's own pass, counted alone.
    long allocations = 0;
    for (int i = 0; i < 600; ++i) {
        engine::Engine::Frame(1.0 / 60);
        const long before = engine::testing::AllocationCount();
        pilot.OnLateFrame();
        allocations += engine::testing::AllocationCount() - before;
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(c->Scon->CurSpeed, 35);
    pilot.Disable();
    engine::Engine::Shutdown();
}
