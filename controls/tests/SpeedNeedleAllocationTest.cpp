// The gauges' frame allocates nothing while the shown number stays, and a changed short number
// fits the text's own storage. Kept apart: this executable counts every heap allocation.
#include "SpeedNeedleFixture.h"

#include "engine/core/testing/CountingAllocator.h"

using namespace gaugetest;

TEST_F(SpeedGaugeFixture, GaugeFramesAllocateNothing) {
    train->CurSpeed = 80;
    Frames(2);
    const long before = engine::testing::AllocationCount();
    for (int i = 0; i < 300; ++i) {
        train->CurSpeed = 80 + i * 0.1f;
        needle->Update();
        hud->Update();
    }
    EXPECT_EQ(engine::testing::AllocationCount() - before, 0);
    EXPECT_EQ(hudText->text, "109");
}
