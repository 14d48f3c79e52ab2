// The throttle keys in the cab view hold the cab's throttle lever as a finger does.
#include "CabFixture.h"

#include "controls/KeyboardShortcuts.h"

using namespace cabtest;

namespace {

class KeyLever : public CabFixture {
  protected:
    KeyboardShortcuts* keys = nullptr;
    void SetUp() override {
        CabFixture::SetUp();
        keys = tc->gameObject()->AddComponent<KeyboardShortcuts>();
        Frame();
    }
    static void Key(KeyCode k, bool down) {
        Input::InjectKey(k, down);
        Frame();
    }
};

TEST_F(KeyLever, HeldKeysTurnTheLeverAtItsRateAndLetGoOnRelease) {
    tc->Breaking = true;
    Key(KeyCode::W, true);
    EXPECT_TRUE(lever->dragging);
    EXPECT_FALSE(tc->Breaking) << "taking hold of the lever releases the brake";
    Frames(600);
    EXPECT_FLOAT_EQ(lever->rotationX, 40.0f) << "0.1 degree a frame, never past max";
    EXPECT_NEAR(tc->Accel, 1.0f, 1e-4f);
    EXPECT_NEAR(LeverAngle(), 40.0f, 0.1f) << "the lever model follows";

    Key(KeyCode::W, false);
    EXPECT_FALSE(lever->dragging);
    Frames(10);
    EXPECT_NEAR(tc->Accel, 1.0f, 1e-4f) << "the throttle stays where the lever is";

    // The down arrow brings it back by the same rate.
    Key(KeyCode::DownArrow, true);
    Frames(100);
    EXPECT_NEAR(lever->rotationX, 30.0f, 1e-3f);
    Key(KeyCode::DownArrow, false);
    EXPECT_NEAR(tc->Accel, 0.75f, 0.003f);
}

TEST_F(KeyLever, NothingMovesWhileThePausePanelIsUpOrOutsideTheCab) {
    GameObject* panel = GameObject::Create("PausePanel");
    tc->PausePanel = Ref<GameObject>(panel);
    Key(KeyCode::W, true);
    Frames(30);
    EXPECT_FALSE(lever->dragging);
    EXPECT_FLOAT_EQ(lever->rotationX, 0.0f);
    Key(KeyCode::W, false);

    panel->SetActive(false);
    tc->CurCamView = CamView::FreeOrbit; // the slider's view; this cab has no slider
    Key(KeyCode::W, true);
    Frames(30);
    EXPECT_FLOAT_EQ(lever->rotationX, 0.0f);
    EXPECT_FLOAT_EQ(tc->Accel, 0.0f);
    Key(KeyCode::W, false);
}

TEST_F(KeyLever, WithoutALeverTheKeysStepTheThrottleAtTheLeversRate) {
    lever->gameObject()->SetActive(false);
    tc->Breaking = true;
    Key(KeyCode::W, true);
    EXPECT_FALSE(tc->Breaking) << "taking hold releases the brake, as grabbing the lever does";
    Frames(99);
    EXPECT_NEAR(tc->Accel, 0.25f, 1e-4f) << "0.0025 a frame: 0.1 degree of a 40 degree lever";
    // A brake applied under the key (a station arrival) lets go, as the lever lets go of a finger.
    tc->Breaking = true;
    Frames(20);
    EXPECT_NEAR(tc->Accel, 0.25f, 1e-4f);
    Key(KeyCode::W, false);
    tc->Breaking = false;
    Key(KeyCode::S, true);
    Frames(200);
    EXPECT_FLOAT_EQ(tc->Accel, 0.0f) << "never below 0";
    Key(KeyCode::S, false);
}

} // namespace
