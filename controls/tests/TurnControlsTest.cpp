// The turn controls: the cab lever flicked by a drag whose press hits it, its reset by a
// reset trigger's message, the on-screen slider's ±5 pixel band and release, and the cab look
// drag that only one finger in DriveView moves.
#include "CabFixture.h"

#include "cameras/SmoothMouseLook.h"
#include "controls/JoystickNew.h"
#include "controls/TouchDragControll.h"
#include "controls/TurnLiver.h"
#include "controls/TurnSlider.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "levelrun/TrainSelfControll.h"
#include "levelrun/switching/TurnReset.h"

using namespace cabtest;

namespace {

// Cab scene with a turn lever added as a small box part. Tests move the lever with injected
// touches and read two results: the turn requests on `tc`, which last longer than the touch, and
// the angle of the lever model.
class TurnControls : public CabFixture {
  protected:
    TurnLiver* turn = nullptr;

    void SetUp() override {
        CabFixture::SetUp();
        GameObject* t = Part("TurnLever", {-0.4f, -0.3f, 1.5f});
        t->AddComponent<BoxCollider>()->size = {0.15f, 0.15f, 0.15f};
        turn = t->AddComponent<TurnLiver>();
        // One frame passes here, so no test presses the lever in the same frame that created it.
        Frame();
    }
    void TearDown() override {
        // The static instance is cleared before the base class takes the scene down, so the next
        // test does not start with this test's object.
        TrainSelfControll::instance.reset();
        CabFixture::TearDown();
    }
    /// The lever's angle about its local z axis, degrees (−180..180).
    float TurnAngle() const {
        // A throw to the right is expected as -40 degrees. Euler angles counted from 0 to 360 give
        // that as 320, and 320 - 360 = -40.
        float a = turn->transform()->localEulerAngles().z;
        return a > 180 ? a - 360 : a;
    }
    /// Presses the lever and drags sideways by `widths` of the screen width, then lifts.
    void Flick(float widths) {
        const Vector2 at = On(turn->gameObject());
        Input::InjectTouchDown(0, at);
        // The press gets a frame of its own, so the lever is grabbed at the point hit before the
        // finger moves away from it.
        Frame();
        // Positive `widths` go right and negative ones left; 0.015 on a screen 1280 pixels wide is
        // 19.2 pixels.
        Input::InjectTouchMove(0, {at.x + widths * Screen::width(), at.y});
        Frames(3);
        Input::InjectTouchUp(0);
        // The lift is processed before returning, so callers see what remains after the drag has
        // ended.
        Frame();
    }
};

} // namespace

TEST_F(TurnControls, LeverFlickBeyondOnePercentRequestsThatSideAndHoldsIt) {
    struct Case {
        const char* name;
        float widths;
        bool left, right;
        float angle;
    };
    for (const Case& k : {Case{"1.5 % right", 0.015f, false, true, -40},
                          Case{"0.5 % right does nothing", 0.005f, false, false, 0},
                          Case{"1.5 % left", -0.015f, true, false, 40}}) {
        SCOPED_TRACE(k.name);
        // Requests outlive the finger, so each case starts from a reset lever. Otherwise the 0.5 %
        // case could still find the right turn requested by the case before it.
        turn->ResetTurnLiver();
        Flick(k.widths);
        EXPECT_FALSE(turn->dragging);
        EXPECT_FALSE(TrainController::mouseOverUI);
        // Five more frames without a touch show that the request and the thrown angle are held,
        // not just left over from the last frame of the drag.
        Frames(5);
        EXPECT_EQ(tc->LeftTurn, k.left) << "the request outlives the finger";
        EXPECT_EQ(tc->RightTurn, k.right);
        EXPECT_NEAR(TurnAngle(), k.angle, 0.1f);
    }
    // A throw the other way replaces the request.
    Flick(0.02f);
    // The last case of the loop left `LeftTurn` set and nothing was reset since, so the throw to
    // the right must itself have cleared it.
    EXPECT_FALSE(tc->LeftTurn);
    EXPECT_TRUE(tc->RightTurn);
}

TEST_F(TurnControls, LeverPressThatMissesStartsNoDrag) {
    const Vector2 at = On(turn->gameObject());
    // Three tenths of the screen height above the lever, well clear of its small collider.
    const Vector2 miss{at.x, at.y + 0.3f * Screen::height()};
    Input::InjectTouchDown(0, miss);
    Frame();
    EXPECT_FALSE(turn->dragging);
    // The move is 10 % of the width, ten times what a grabbed lever needs, so only the missed
    // press can keep the requests off.
    Input::InjectTouchMove(0, {miss.x + 0.1f * Screen::width(), miss.y});
    Frames(3);
    EXPECT_FALSE(tc->LeftTurn);
    EXPECT_FALSE(tc->RightTurn);
    EXPECT_NEAR(TurnAngle(), 0, 0.1f);
}

// Throws the lever to the right, then calls the trigger's handler directly, so the reset does not
// depend on a physics step moving a body into the zone.
TEST_F(TurnControls, ResetTriggerReturnsTheLeverAndClearsTheRequest) {
    cab->AddComponent<TrainSelfControll>();
    Flick(0.02f);
    ASSERT_TRUE(tc->RightTurn);
    auto* engineBody = GameObject::Create("EngineCollider")->AddComponent<BoxCollider>();
    auto* reset = GameObject::Create("TurnReset")->AddComponent<TurnReset>();
    // Marked after the flick, so the count below covers only what the trigger causes: exactly one
    // reset.
    Log::Mark();
    reset->OnTriggerEnter(*engineBody);
    Frame();
    EXPECT_FALSE(tc->LeftTurn);
    EXPECT_FALSE(tc->RightTurn);
    EXPECT_NEAR(TurnAngle(), 0, 0.1f);
    EXPECT_EQ(Log::CountSinceMark("ResetTurnLiver"), 1);
}

namespace {

// A screen-space canvas holding the turn slider (300 x 40 pixels, left of centre) and its thumb.
class TurnSliderFixture : public CabFixture {
  protected:
    TurnSlider* slider = nullptr;
    GameObject* thumb = nullptr;

    void SetUp() override {
        CabFixture::SetUp();
        GameObject* root = GameObject::Create("HUD");
        root->AddComponent<RectTransform>();
        auto* canvas = root->AddComponent<Canvas>();
        GameObject* s = GameObject::Create("TurnSlider");
        s->transform()->SetParent(root->transform(), false);
        auto* rt = s->AddComponent<RectTransform>();
        rt->sizeDelta = {300, 40};
        // The slider belongs in the left half of the screen, because touches in the right half do
        // not move its thumb.
        rt->setAnchoredPosition({-0.25f * Screen::width(), -0.3f * Screen::height()});
        thumb = GameObject::Create("Thumb");
        thumb->transform()->SetParent(s->transform(), false);
        thumb->AddComponent<RectTransform>()->sizeDelta = {40, 40};
        // Lays out the canvas first, so the slider finds a finished rectangle when it is enabled.
        Frame();
        // The object is inactive while the component is added, so `Thumb` and `canvas` are already
        // set when the slider is enabled. Added to an active object, it would be enabled with both
        // still empty.
        s->SetActive(false);
        slider = s->AddComponent<TurnSlider>();
        slider->Thumb = Ref<GameObject>(thumb);
        slider->canvas = Ref<Canvas>(canvas);
        s->SetActive(true);
    }
    float ThumbX() const { return thumb->transform()->position().x; }
};

} // namespace

// `MyRect` counts y from the top, `initPos` from the bottom. On a screen 800 pixels high the
// slider's centre is 400 - 240 = 160 from the bottom, so the rectangle starts at 800 - 160 - 20 =
// 620, and 800 - (620 + 20) gives 160 again.
TEST_F(TurnSliderFixture, RectangleIsTheSlidersScreenRectFromTheTop) {
    const Rect r = slider->MyRect;
    EXPECT_NEAR(r.width, 300, 0.5f);
    EXPECT_NEAR(r.height, 40, 0.5f) << "top-left to bottom-right, y from the top";
    EXPECT_NEAR(r.x + r.width / 2, slider->initPos.x, 0.5f);
    EXPECT_NEAR(Screen::height() - (r.y + r.height / 2), slider->initPos.y, 0.5f);
}

TEST_F(TurnSliderFixture, ThumbOutsideTheFivePixelBandRequestsUntilTheFingerLifts) {
    const Vector3 rest = slider->initPos;
    // Pointer events and injected touches are separate inputs here: this call starts the drag, and
    // the touches in the loop then place the thumb.
    slider->OnPointerDown(0, {rest.x, rest.y});
    ASSERT_TRUE(slider->Dragging);
    EXPECT_TRUE(TrainController::mouseOverUI);
    struct Case {
        const char* name;
        float dx;
        bool left, right;
    };
    for (const Case& k : {Case{"4 px right: nothing", 4, false, false},
                          Case{"6 px right", 6, false, true}, Case{"6 px left", -6, true, false},
                          Case{"far right: clamped to the edge", 250, false, true}}) {
        SCOPED_TRACE(k.name);
        Input::InjectTouchDown(0, {rest.x + k.dx, rest.y});
        Frame();
        EXPECT_EQ(tc->LeftTurn, k.left);
        EXPECT_EQ(tc->RightTurn, k.right);
        // Half the slider's 300 pixels plus half a pixel of tolerance. The 250 pixel case would
        // otherwise put the thumb 100 pixels beyond the edge.
        EXPECT_LE(ThumbX(), rest.x + 150.5f);
        Input::InjectTouchUp(0);
        Frame();
        // Clears the request and sets the drag by hand, so the next case starts in a drag with no
        // turn requested, whatever the lifted touch did.
        tc->resetTurns();
        slider->Dragging = true;
    }
    // A touch in the right half of the screen never moves the thumb.
    const float before = ThumbX();
    // `Dragging` is still true from the loop, so it is the side of the screen alone that keeps the
    // thumb in place.
    Input::InjectTouchDown(0, {0.75f * Screen::width(), rest.y});
    Frame();
    EXPECT_FLOAT_EQ(ThumbX(), before);
    Input::InjectTouchUp(0);

    Input::InjectTouchDown(0, {rest.x + 20, rest.y});
    Frame();
    ASSERT_TRUE(tc->RightTurn);
    // No frame runs between this call and the checks below, so the requests must be cleared inside
    // `OnPointerUp` itself.
    slider->OnPointerUp(0, {rest.x + 20, rest.y});
    EXPECT_FALSE(tc->LeftTurn) << "release clears both at once";
    EXPECT_FALSE(tc->RightTurn);
    EXPECT_FALSE(TrainController::mouseOverUI);
    Input::InjectTouchUp(0);
    Frames(60);
    EXPECT_NEAR(ThumbX(), rest.x, 0.5f) << "the thumb springs back";
}

TEST_F(TurnSliderFixture, ResizedScreenLaysTheRectangleAndRestOutAgain) {
    // A HUD scaled with the screen: half as large again makes the slider 450 pixels wide,
    // somewhere else.
    Canvas* canvas = slider->canvas.live();
    canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // With the current size as reference the scale starts at 1, and the resize below then makes it
    // 1.5: 300 pixels become 450.
    canvas->referenceResolution = {float(Screen::width()), float(Screen::height())};
    Frame();
    const Rect before = slider->MyRect;
    Screen::SetSize(Screen::width() * 3 / 2, Screen::height() * 3 / 2);
    Frame();
    // Measured afresh from the layout, independent of the rectangle the slider stored, so the two
    // can be compared.
    const Rect now = TurnSlider::GetScreenRect(slider->GetComponent<RectTransform>(), canvas);
    ASSERT_NEAR(now.width, 450, 1) << "the layout itself follows the screen";
    // If the layout had not moved, a stale `MyRect` would pass the checks below, so the test stops
    // here in that case.
    ASSERT_GT(std::abs(now.x - before.x), 10);
    EXPECT_NEAR(slider->MyRect.x, now.x, 0.5f);
    EXPECT_NEAR(slider->MyRect.width, now.width, 0.5f);
    EXPECT_NEAR(slider->initPos.x, now.x + now.width / 2, 0.5f) << "rest at the new centre";
    EXPECT_NEAR(ThumbX(), slider->initPos.x, 0.5f);

    // Held to the far right, the thumb stops at the new edge and asks for the right branch.
    const Vector3 rest = slider->initPos;
    slider->OnPointerDown(0, {rest.x, rest.y});
    const float right = now.x + now.width;
    // Aims 40 pixels past the edge but stays one pixel short of the middle, since touches in the
    // right half are ignored. At a width of 1920 the edge is at 480 + 225 = 705, so the touch
    // lands at 745, below the limit of 959.
    Input::InjectTouchDown(0, {std::min(right + 40, 0.5f * Screen::width() - 1), rest.y});
    Frame();
    EXPECT_NEAR(ThumbX(), right, 0.5f);
    EXPECT_TRUE(tc->RightTurn);
    slider->OnPointerUp(0, {right, rest.y});
    Input::InjectTouchUp(0);
    Frames(60);
    EXPECT_NEAR(ThumbX(), rest.x, 0.5f) << "and springs back to the new rest";
}

TEST_F(CabFixture, LookDragMovesTheCabCameraOnlyWithOneFingerInDriveView) {
    GameObject* camObj = cam->gameObject();
    auto* look = camObj->AddComponent<SmoothMouseLook>();
    auto* drag = camObj->AddComponent<TouchDragControll>();
    // The test never sets this reference; the drag has to find the look component, which is why
    // that one is added first.
    ASSERT_EQ(drag->mouelook.live(), look);
    struct Case {
        const char* name;
        CamView view;
        bool twoFingers, onControl;
        bool moves;
    };
    for (const Case& k : {Case{"DriveView, one finger", CamView::DriveView, false, false, true},
                          Case{"TrackView", CamView::TrackView, false, false, false},
                          Case{"two fingers", CamView::DriveView, true, false, false},
                          Case{"drag from a control", CamView::DriveView, false, true, false}}) {
        SCOPED_TRACE(k.name);
        tc->CurCamView = k.view;
        // The flag stands for a finger that is already operating a control; setting it directly
        // spares the test a real one.
        TrainController::mouseOverUI = k.onControl;
        // The first case leaves an offset of about 0.6, which would make the cases that expect 0
        // fail.
        drag->offsetX = drag->offsetY = 0;
        const Vector2 at{0.5f * Screen::width(), 0.5f * Screen::height()};
        Input::InjectTouchDown(0, at);
        // The second finger lands in the same frame as the first, before any movement, so the drag
        // never has a moment with one finger.
        if (k.twoFingers) Input::InjectTouchDown(1, {at.x - 100, at.y});
        Frame();
        Input::InjectTouchMove(0, {at.x + 0.1f * Screen::width(), at.y});
        Frame();
        if (k.moves) {
            EXPECT_NEAR(drag->offsetX, 0.6f, 0.01f);
            EXPECT_NEAR(look->offsetX, 0.6f, 0.01f);
        } else {
            // Only the drag's own offset is checked, because the test does not reset the one in
            // `look` between cases.
            EXPECT_FLOAT_EQ(drag->offsetX, 0);
        }
        Input::InjectTouchUp(0);
        if (k.twoFingers) Input::InjectTouchUp(1);
        // Lets the lifted touches run out, so the next case starts with no finger down.
        Frames(2);
        TrainController::mouseOverUI = false;
    }
}

// Needs only the bare engine and no cab, so this test runs its frames through `Engine::Frame`
// itself.
class Joystick : public enginetest::EngineFixture {};

TEST_F(Joystick, DeflectionWalksTheCharacterAndACentredStickDoesNotTurnIt) {
    Input::Reset();
    GameObject* root = GameObject::Create("HUD");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    GameObject* stick = GameObject::Create("Stick");
    stick->transform()->SetParent(root->transform(), false);
    stick->AddComponent<RectTransform>()->sizeDelta = {200, 200}; // 100 px travel
    GameObject* knob = GameObject::Create("Knob");
    knob->transform()->SetParent(stick->transform(), false);
    knob->AddComponent<RectTransform>()->sizeDelta = {60, 60};
    GameObject* walker = GameObject::Create("Walker");
    auto* anim = walker->AddComponent<Animator>();
    Engine::Frame(1.0 / 60);
    // Inactive until `button` and `Chare` are set, as with the turn slider. The frame before it
    // has laid the stick out, so its travel can be measured: 200 / 2 = 100.
    stick->SetActive(false);
    auto* joy = stick->AddComponent<JoystickNew>();
    joy->button = Ref<GameObject>(knob);
    joy->Chare = Ref<Transform>(walker->transform());
    stick->SetActive(true);
    ASSERT_FLOAT_EQ(joy->Radious, 100);
    const Vector3 rest = joy->initPos;

    // Pressed at the centre: no deflection, no move, no turn.
    joy->OnPointerDown(0, {rest.x, rest.y});
    Input::InjectTouchDown(0, {rest.x, rest.y});
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(walker->transform()->position(), Vector3{});
    // A centred stick gives a zero direction, which has no heading, so the walker must keep the
    // rotation it had.
    EXPECT_EQ(walker->transform()->rotation(), Quaternion::identity());
    // Holding the stick already sets 1, even without deflection; after the release the test
    // expects 2.
    EXPECT_EQ(anim->GetInteger("Present"), 1);

    // Far to the right: the knob stops at the travel, the character walks along +z.
    Input::InjectTouchMove(0, {rest.x + 500, rest.y});
    for (int i = 0; i < 10; ++i)
        Engine::Frame(1.0 / 60);
    // The finger is 500 pixels out but the travel is 100, so the value stops at 1 instead of
    // reaching 5.
    EXPECT_NEAR(joy->xValue, 1, 1e-3f);
    EXPECT_NEAR(joy->yValue, 0, 1e-3f);
    // Ten frames are a sixth of a second, so this asks for more than 1.8 units per second.
    EXPECT_GT(walker->transform()->position().z, 0.3f);
    EXPECT_NEAR(walker->transform()->forward().z, 1, 1e-3f);

    // The test calls no `OnPointerUp` here; lifting the injected touch has to be enough to end the
    // drag.
    Input::InjectTouchUp(0);
    for (int i = 0; i < 10; ++i)
        Engine::Frame(1.0 / 60);
    EXPECT_FALSE(joy->active);
    EXPECT_EQ(anim->GetInteger("Present"), 2);
    EXPECT_NEAR(knob->transform()->position().x, rest.x, 0.5f);
}
