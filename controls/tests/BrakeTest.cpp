// Brake controls: the cab handle (press brakes, any lift releases on the same frame) and the
// level controller's on-screen brake button operations.
#include "CabFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Slider.h"

using namespace cabtest;

TEST_F(CabFixture, HandlePressBrakesAndZeroesTheThrottleLiftAnywhereReleases) {
    tc->Accel = 0.5f;
    lever->RepositionLiver();
    Animator* anim = brake->GetComponent<Animator>();
    Log::Mark();
    Input::InjectTouchDown(0, On(brake->gameObject()));
    Frame();
    EXPECT_TRUE(tc->Breaking);
    EXPECT_EQ(tc->Accel, 0.0f);
    EXPECT_TRUE(anim->GetBool("Breaking"));
    EXPECT_TRUE(TrainController::mouseOverUI);
    EXPECT_EQ(Log::CountSinceMark("Break"), 1);
    Frame();
    EXPECT_EQ(lever->rotationX, 0.0f) << "the lever returns to rest";

    // The finger slides off the handle and lifts elsewhere: released on that frame.
    Input::InjectTouchMove(0, {10, 10});
    Frames(5);
    EXPECT_TRUE(tc->Breaking) << "held while the finger is down";
    Input::InjectTouchUp(0);
    Frame();
    EXPECT_FALSE(tc->Breaking);
    EXPECT_FALSE(anim->GetBool("Breaking"));
    EXPECT_FALSE(TrainController::mouseOverUI);
}

TEST_F(CabFixture, PressBesideTheHandleLeavesTheBrakeAlone) {
    tc->Accel = 0.4f;
    Input::InjectTouchDown(0, {0.1f * Screen::width(), 0.9f * Screen::height()});
    Frame();
    EXPECT_FALSE(tc->Breaking);
    EXPECT_FLOAT_EQ(tc->Accel, 0.4f);
}

TEST_F(CabFixture, OnScreenBrakeButtonBrakesZeroesTheSliderAndAnyLiftReleases) {
    tc->CurCamView = CamView::FreeOrbit; // the slider drives the throttle outside the cab
    AccelLiver::enabled = false;
    GameObject* s = GameObject::Create("AccelSlider");
    auto* slider = s->AddComponent<Slider>();
    slider->SetValue(0.8f);
    tc->AccelSlider = Ref<Slider>(slider);
    Frame();
    ASSERT_FLOAT_EQ(tc->Accel, 0.8f);

    // The brake button's press binding (no sound manager in this level: skipped).
    Input::InjectTouchDown(0, {0.9f * Screen::width(), 0.2f * Screen::height()});
    tc->HaltBreak();
    EXPECT_TRUE(tc->Breaking);
    EXPECT_EQ(slider->value, 0.0f);
    Frame();
    EXPECT_EQ(tc->Accel, 0.0f) << "the train does not pull away once the brake is off";
    EXPECT_TRUE(tc->Breaking);
    tc->StopBreakSound(); // the release binding
    tc->BreakSound();
    Input::InjectTouchUp(0);
    Frame();
    EXPECT_FALSE(tc->Breaking) << "the cab handle releases on any lift, in every view";
    Frames(5);
    EXPECT_EQ(tc->Accel, 0.0f);
}
