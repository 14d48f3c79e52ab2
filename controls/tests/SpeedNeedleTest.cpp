// The two speed gauges: the cab needle (full sweep = 300 speed units) with its 3D text and the
// HUD needle (full sweep = the train's top speed) with its UI text.
#include "SpeedNeedleFixture.h"

#include <cmath>

using namespace gaugetest;

TEST_F(SpeedGaugeFixture, NeedlesAimAtTheSpeedsAngleAndSettleThere) {
    struct Case {
        float speed;
        float needleDeg, hudDeg; // MaxSpeed 200, dial 0..240
    };
    const Case cases[] = {
        {0, 0, 0},
        {150, 120, 180},
        {200, 160, 240},
        {450, 240, 240}, // beyond both dials, a full turn and more: held at max
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        train->CurSpeed = c.speed;
        Frames(200);
        EXPECT_NEAR(needle->rotValue, c.needleDeg, 1e-3f);
        EXPECT_NEAR(hud->rotValue, c.hudDeg, 1e-3f);
        // The cab needle turns about its local forward axis, the HUD needle about the backward.
        EXPECT_LT(Off(needle, c.needleDeg, Vector3::forward()), 0.1f);
        EXPECT_LT(Off(hud, c.hudDeg, Vector3::back()), 0.1f);
    }
}

TEST_F(SpeedGaugeFixture, NeedleEasesATenthOfTheWayPerFrameAt60Fps) {
    Frames(5);             // settled at rest, smoothed frame time at 1/60
    train->CurSpeed = 150; // targets 120° and 180°
    const float needleLeft[] = {120, 108, 97.2f};
    const float hudLeft[] = {180, 162, 145.8f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Off(needle, 120, Vector3::forward()), needleLeft[i], 0.05f);
        EXPECT_NEAR(Off(hud, 180, Vector3::back()), hudLeft[i], 0.05f);
        Frames(1);
    }
}

TEST_F(SpeedGaugeFixture, TextsShowTheIntegerSpeedAndTheTopSpeedWithinOneOfIt) {
    train->MaxSpeed = 120;
    const struct {
        float speed;
        const char* shown;
    } cases[] = {{0, "0"}, {47.99f, "47"}, {118.9f, "118"}, {119.0f, "120"}, {135, "120"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        train->CurSpeed = c.speed;
        Frames(1);
        EXPECT_EQ(needleText->text, c.shown);
        EXPECT_EQ(hudText->text, c.shown);
    }
}

TEST_F(SpeedGaugeFixture, WithoutATrainGaugesRestThenFollowALaterTrain) {
    Destroy(train->gameObject()); // the static instance is left pointing at the dead train
    Frames(1);
    needleText->text = "--";
    Frames(30);
    EXPECT_LT(Off(needle, 0, Vector3::forward()), 1e-3f);
    EXPECT_LT(Off(hud, 0, Vector3::back()), 1e-3f);
    EXPECT_EQ(needleText->text, "--");
    EXPECT_FALSE(needle->Scon);

    MakeTrain(100);
    train->CurSpeed = 50;
    Frames(200);
    EXPECT_TRUE(needle->Scon == train);
    EXPECT_TRUE(hud->Scon == train);
    EXPECT_NEAR(needle->rotValue, 40, 1e-3f);
    EXPECT_NEAR(hud->rotValue, 120, 1e-3f);
    EXPECT_EQ(hudText->text, "50");
}

TEST_F(SpeedGaugeFixture, ReEnableKeepsTheRestAngle) {
    train->CurSpeed = 150;
    Frames(200);
    needle->gameObject()->SetActive(false);
    hud->gameObject()->SetActive(false);
    needle->gameObject()->SetActive(true);
    hud->gameObject()->SetActive(true);
    train->CurSpeed = 0;
    Frames(200);
    EXPECT_LT(Off(needle, 0, Vector3::forward()), 0.1f) << "angle 0 is still the first rest";
    EXPECT_LT(Off(hud, 0, Vector3::back()), 0.1f);
}

TEST_F(SpeedGaugeFixture, HudNeedleOfATrainWithoutTopSpeedRests) {
    train->MaxSpeed = 0;
    train->CurSpeed = 30;
    Frames(10);
    EXPECT_EQ(hud->rotValue, 0);
    EXPECT_LT(Off(hud, 0, Vector3::back()), 1e-3f);
    EXPECT_EQ(hudText->text, "0");
}

TEST(SpeedGaugeClampAngle, TakesTheSignedRemainderThenClamps) {
    const struct {
        float angle, lo, hi, want;
    } cases[] = {
        {120, 0, 240, 120},  {370, 0, 240, 10},   {500, 0, 240, 140},
        {-30, -90, 90, -30}, {-400, -90, 0, -40}, {300, 0, 240, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(SpeedNeedle::ClampAngle(c.angle, c.lo, c.hi), c.want);
        EXPECT_FLOAT_EQ(SpeedometerUI::ClampAngle(c.angle, c.lo, c.hi), c.want);
    }
}
