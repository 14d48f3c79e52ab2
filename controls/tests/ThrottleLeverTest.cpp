// The cab's throttle lever, driven by touches whose ray from the cab camera hits its collider.
#include "CabFixture.h"

#include "engine/core/Log.h"

using namespace cabtest;

TEST_F(CabFixture, HeldDragReachesFullThrottleAfter400FramesAndStaysInRange) {
    const Vector2 at = On(lever->gameObject());
    Input::InjectTouchDown(0, at);
    Frame();
    ASSERT_TRUE(lever->dragging) << "the press hit the lever";
    EXPECT_TRUE(TrainController::mouseOverUI);
    // Up by a fifth of the screen, then held still: the anchor creeps after the finger far too
    // slowly to fall within 2 % in the frames below.
    Input::InjectTouchMove(0, {at.x, at.y + 0.2f * Screen::height()});
    Frames(200);
    EXPECT_NEAR(lever->rotationX, 20.0f, 1e-3f);
    EXPECT_NEAR(tc->Accel, 0.5f, 0.003f);
    Frames(200);
    EXPECT_NEAR(lever->rotationX, 40.0f, 1e-3f);
    Frame(); // Accel follows the angle of the previous frame
    EXPECT_NEAR(tc->Accel, 1.0f, 1e-4f);
    Frames(300);
    EXPECT_FLOAT_EQ(lever->rotationX, 40.0f) << "never beyond max";
    EXPECT_NEAR(tc->Accel, 1.0f, 1e-4f);
    EXPECT_NEAR(LeverAngle(), 40.0f, 0.1f) << "the lever model follows";

    // The finger lifts: the throttle stays where the lever is.
    Input::InjectTouchUp(0);
    Frame();
    EXPECT_FALSE(lever->dragging);
    EXPECT_FALSE(TrainController::mouseOverUI);
    Frames(10);
    EXPECT_NEAR(tc->Accel, 1.0f, 1e-4f);

    // A drag down comes back to 0 and no further.
    Input::InjectTouchDown(0, On(lever->gameObject()));
    Frame();
    Input::InjectTouchMove(0, {at.x, at.y - 0.1f * Screen::height()});
    Frames(700);
    EXPECT_FLOAT_EQ(lever->rotationX, 0.0f);
    EXPECT_NEAR(tc->Accel, 0.0f, 1e-6f);
}

TEST_F(CabFixture, SmallOffsetsAndMissedPressesDoNotMoveTheLever) {
    struct Case {
        const char* name;
        Vector2 press; // screen fractions; (-1, -1): on the lever
        float moveUp;  // screen heights
        bool drags;
    };
    const Case cases[] = {
        {"press beside the lever", {0.1f, 0.9f}, 0.2f, false},
        {"press on the brake handle", {-2, -2}, 0.2f, false},
        {"finger within 2 % of the anchor", {-1, -1}, 0.015f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Vector2 at = c.press.x == -1 ? On(lever->gameObject())
                     : c.press.x == -2
                         ? On(brake->gameObject())
                         : Vector2{c.press.x * Screen::width(), c.press.y * Screen::height()};
        Input::InjectTouchDown(0, at);
        Frame();
        EXPECT_EQ(lever->dragging, c.drags);
        Input::InjectTouchMove(0, {at.x, at.y + c.moveUp * Screen::height()});
        Frames(100);
        EXPECT_FLOAT_EQ(lever->rotationX, 0.0f);
        EXPECT_FLOAT_EQ(tc->Accel, 0.0f);
        Input::InjectTouchUp(0);
        Frame();
    }
}

TEST_F(CabFixture, LeverGrabbedFromInsideTheEngineBodyAndStationZones) {
    // The cab camera sits inside the engine body's collider, and at a station inside approach
    // and stop-zone trigger volumes; the ray still finds the lever first.
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger zone" : "engine body");
        SetUp();
        GameObject* zone = GameObject::Create(trigger ? "StationApproach" : "Engine");
        auto* box = zone->AddComponent<BoxCollider>();
        box->size = trigger ? Vector3{40, 20, 80} : Vector3{3, 3.2f, 20};
        box->isTrigger = trigger;
        Input::InjectTouchDown(0, On(lever->gameObject()));
        Frame();
        EXPECT_TRUE(lever->dragging);
    }
}

TEST_F(CabFixture, TriggerVolumeBetweenCameraAndLeverDoesNotHideIt) {
    // A platform's stop-zone box standing between the cab camera and the lever is not solid.
    GameObject* zone = GameObject::Create("BackTrigger");
    const Vector3 mid = (cam->transform()->position() + lever->transform()->position()) * 0.5f;
    zone->transform()->setPosition(mid);
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = {4, 4, 0.05f};
    box->isTrigger = true;
    Frame();
    Input::InjectTouchDown(0, On(lever->gameObject()));
    Frame();
    EXPECT_TRUE(lever->dragging);
}

TEST_F(CabFixture, GrabbingTheLeverReleasesTheBrake) {
    tc->Breaking = true;
    Frame();
    Input::InjectTouchDown(0, On(lever->gameObject()));
    Frame();
    EXPECT_TRUE(lever->dragging);
    EXPECT_FALSE(tc->Breaking);
}

TEST_F(CabFixture, BrakeReturnsTheLeverToRestAndHoldsTheThrottleAtZero) {
    tc->Accel = 0.5f;
    lever->RepositionLiver();
    ASSERT_NEAR(LeverAngle(), 20.0f, 1e-3f);
    Log::Mark();
    tc->Breaking = true;
    Frame();
    EXPECT_EQ(tc->Accel, 0.0f);
    EXPECT_EQ(lever->rotationX, 0.0f);
    EXPECT_EQ(AccelLiver::AccelValue, 0.0f);
    EXPECT_GE(Log::CountSinceMark("Breking On"), 1);
    // The model eases back: about 0.3 of the way per frame at 60 frames per second.
    EXPECT_NEAR(LeverAngle(), 14.0f, 0.5f);
    Frames(30);
    EXPECT_NEAR(LeverAngle(), 0.0f, 0.05f);
    tc->Accel = 0.7f; // something writes the throttle: the brake wins every frame
    Frame();
    EXPECT_EQ(tc->Accel, 0.0f);
}

TEST_F(CabFixture, EnteringDriveViewAtHalfThrottleSetsTheLeverToHalfItsRange) {
    tc->CurCamView = CamView::TrackView;
    tc->Accel = 0.5f;
    AccelLiver::enabled = false;
    Log::Mark();
    tc->UpdateCamIndex(); // the camera button: TrackView -> DriveView
    ASSERT_EQ(tc->CurCamView, CamView::DriveView);
    EXPECT_FLOAT_EQ(lever->rotationX, 20.0f);
    EXPECT_FLOAT_EQ(AccelLiver::AccelValue, 0.5f);
    EXPECT_TRUE(AccelLiver::enabled);
    EXPECT_NEAR(LeverAngle(), 20.0f, 1e-3f) << "at once, not eased";
    EXPECT_EQ(Log::CountSinceMark("Reposition0.5"), 1);
    Frames(10);
    EXPECT_FLOAT_EQ(tc->Accel, 0.5f) << "an idle lever leaves the throttle alone";
}

TEST_F(CabFixture, DisabledLeverIgnoresTouches) {
    tc->CurCamView = CamView::FreeOrbit; // outside DriveView the controller keeps it off
    AccelLiver::enabled = false;
    Input::InjectTouchDown(0, On(lever->gameObject()));
    Frame();
    EXPECT_FALSE(lever->dragging);
    EXPECT_FALSE(TrainController::mouseOverUI);
}

TEST_F(CabFixture, LeverWithAnEmptyRangeIsReportedAndGivesNoThrottle) {
    lever->gameObject()->SetActive(false);
    GameObject* l = Part("BadLever", {0, 0.3f, 1.5f});
    l->SetActive(false);
    l->AddComponent<BoxCollider>()->size = {0.15f, 0.15f, 0.15f};
    auto* bad = l->AddComponent<AccelLiver>();
    bad->min = bad->max = 10;
    Log::Mark();
    l->SetActive(true);
    EXPECT_EQ(Log::CountSinceMark("BadLever: min and max are both 10; set max above min"), 1);
    Input::InjectTouchDown(0, On(l));
    Frame();
    ASSERT_TRUE(bad->dragging);
    Input::InjectTouchMove(0, {On(l).x, On(l).y + 0.2f * Screen::height()});
    Frames(20);
    EXPECT_EQ(tc->Accel, 0.0f);
    tc->Accel = 0.5f;
    bad->RepositionLiver();
    EXPECT_EQ(AccelLiver::AccelValue, 0.0f);
}
