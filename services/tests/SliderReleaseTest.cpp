// How a release pages the cross-promotion slider and how fast the strip then glides.
#include "services/SliderView_Trelvo.h"

#include <gtest/gtest.h>

namespace {

TEST(SliderRelease, LastMovementOrWholeDragPickThePageAndTheSpeed) {
    struct Case {
        float lastDeltaX, dragX;
        int step;
        float speed;
    } cases[] = {
        {-10, -10, 1, 50},    // last frame 10 units left: next page, speed 50
        {12, 40, -1, 50},     // right: previous page
        {-70, -300, 1, 70},   // a fast flick keeps its speed
        {-250, -900, 1, 100}, // capped at 100
        {0, -300, 1, 50},     // no last movement, left drag past a quarter of 1080 (270)
        {0, -270, 0, 50},     // exactly a quarter: no page
        {0, 300, -1, 50},     // right drag: previous page
    };
    for (const Case& c : cases) {
        float speed = 0;
        EXPECT_EQ(SliderView_Trelvo::ReleaseStep(c.lastDeltaX, c.dragX, 1080, speed), c.step)
            << c.lastDeltaX << " / " << c.dragX;
        EXPECT_EQ(speed, c.speed) << c.lastDeltaX << " / " << c.dragX;
    }
}

} // namespace
