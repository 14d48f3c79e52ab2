// The automatic render scale's steps and the picture box filter.
#include "engine/render/RenderScale.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Feeds `seconds` of 60 Hz frames that each were busy for `busyMs`.
void Frames(double seconds, double busyMs) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
        RenderScale::Step(busyMs, 1000.0 / 60.0);
}

TEST(RenderScale, AutomaticStepsDownWhenSlowAndBackUpWithHeadroom) {
    RenderScale::Reset();
    RenderScale::SetSetting(0); // automatic, whatever an earlier test stored
    RenderScale::SetAutoAllowed(true);
    EXPECT_FLOAT_EQ(RenderScale::current(), 1.0f);
    Frames(0.9, 20); // under a second of slow frames changes nothing
    EXPECT_FLOAT_EQ(RenderScale::current(), 1.0f);
    Frames(0.2, 20);
    EXPECT_FLOAT_EQ(RenderScale::current(), 0.875f);
    Frames(10, 30); // never below half
    EXPECT_FLOAT_EQ(RenderScale::current(), 0.5f);
    // 8 ms at 50 % predicts 8 * (0.625 / 0.5)^2 = 12.5 ms at the next step: not enough headroom.
    Frames(5, 8.1);
    EXPECT_FLOAT_EQ(RenderScale::current(), 0.5f);
    Frames(3.1, 6);
    EXPECT_FLOAT_EQ(RenderScale::current(), 0.625f);
    // Between the thresholds it holds.
    Frames(10, 13);
    EXPECT_FLOAT_EQ(RenderScale::current(), 0.625f);
    RenderScale::Reset();
}

TEST(RenderScale, OffscreenAndFixedSettingsDoNotMove) {
    RenderScale::Reset();
    RenderScale::SetSetting(0);
    RenderScale::SetAutoAllowed(false); // offscreen output: pictures stay the same
    Frames(5, 40);
    EXPECT_FLOAT_EQ(RenderScale::current(), 1.0f);
    RenderScale::SetAutoAllowed(true);
    RenderScale::SetSetting(75);
    Frames(5, 40);
    EXPECT_FLOAT_EQ(RenderScale::current(), 0.75f);
    struct Case {
        int asked, stored;
    } cases[] = {{10, 50}, {150, 100}, {-3, 50}, {0, 0}, {60, 60}};
    for (const Case& c : cases) {
        RenderScale::SetSetting(c.asked);
        EXPECT_EQ(RenderScale::setting(), c.stored) << c.asked;
    }
    RenderScale::SetSetting(0);
    RenderScale::Reset();
}

// The store is the setting: a value written there by anyone (a script, a cleared store) is the
// scale of the next frame, clamped the same way, and a fixed scale stops the automatic one.
TEST(RenderScale, FollowsTheStoredSetting) {
    RenderScale::Reset();
    RenderScale::SetSetting(0);
    RenderScale::SetAutoAllowed(true);
    Frames(1.1, 30);
    ASSERT_FLOAT_EQ(RenderScale::current(), 0.875f);
    struct Case {
        int stored;
        float scale;
    } cases[] = {{60, 0.6f}, {30, 0.5f}, {250, 1.0f}, {75, 0.75f}};
    for (const Case& c : cases) {
        Prefs::SetInt("RenderScale", c.stored);
        EXPECT_FLOAT_EQ(RenderScale::current(), c.scale) << c.stored;
        EXPECT_FALSE(RenderScale::autoActive()) << c.stored;
    }
    Frames(5, 40);
    EXPECT_FLOAT_EQ(RenderScale::current(), 0.75f);
    Prefs::DeleteKey("RenderScale"); // absent: automatic again, where it had got to
    EXPECT_EQ(RenderScale::setting(), 0);
    EXPECT_TRUE(RenderScale::autoActive());
    EXPECT_FLOAT_EQ(RenderScale::current(), 0.875f);
    RenderScale::Reset();
}

TEST(BoxDownscale, AveragesWholeBlocks) {
    // 4 x 2 RGBA: left half black and white pixels, right half all 200.
    std::vector<uint8_t> src = {0,   0,   0,   255, 255, 255, 255, 255, 200, 200, 200,
                                255, 200, 200, 200, 255, 255, 255, 255, 255, 0,   0,
                                0,   255, 200, 200, 200, 255, 200, 200, 200, 255};
    std::vector<uint8_t> dst;
    Renderer::BoxDownscale(src, 4, 2, dst, 2, 1);
    ASSERT_EQ(dst.size(), 8u);
    EXPECT_EQ(dst[0], 128); // (0 + 255 + 255 + 0) / 4, rounded
    EXPECT_EQ(dst[4], 200);
    EXPECT_EQ(dst[7], 255);
    Renderer::BoxDownscale(src, 4, 2, dst, 0, 0); // nothing to fill: no crash, empty
    EXPECT_TRUE(dst.empty());
}

} // namespace
