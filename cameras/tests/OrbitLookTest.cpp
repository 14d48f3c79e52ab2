// Orbit and look cameras driven by injected touches, frame by frame.
#include "cameras/MouseorbitImproved.h"
#include "cameras/OrbitCamera.h"
#include "cameras/SmoothMouseLook.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/testing/EngineFixture.h"
#include "levelrun/TrainController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// Runs the engine with a screen of 1000 by 1000, so touch positions read easily as shares of the
// screen. Some tests call SetUp again in a loop to start each case afresh.
class Cameras : public enginetest::EngineFixture {
  protected:
    void SetUp() override {
        engine::EngineConfig cfg;
        cfg.screenWidth = 1000;
        cfg.screenHeight = 1000;
        StartEngine(cfg);
        Time::setTimeScale(1);
        // This flag is static and outlives a test; the test of a drag on a control leaves it true,
        // so it must be cleared before each one.
        TrainController::mouseOverUI = false;
    }

    // The target stands at the origin, so the camera's position is also its offset from the
    // target. TrainSelection is set before the first frame so that the camera starts in the right
    // mode.
    OrbitCamera* MakeOrbit(bool garage) {
        GameObject* target = GameObject::Create("Train");
        GameObject* cam = GameObject::Create("FreeOrbit");
        auto* o = cam->AddComponent<OrbitCamera>();
        o->target = Ref<Transform>(target->transform());
        o->TrainSelection = garage;
        Frame(); // Start: distance 12 and the settling turn
        return o;
    }
    /// Drags finger 0 across the screen for `frames` frames, then lifts it.
    static void Drag(Vector2 from, Vector2 step, int frames) {
        // The press has a frame to itself so that the first move is measured from a known start.
        // On return the frame that saw the release has already run.
        Input::InjectTouchDown(0, from);
        Frame();
        for (int i = 0; i < frames; ++i) {
            from = from + step;
            Input::InjectTouchMove(0, from);
            Frame();
        }
        Input::InjectTouchUp(0);
        Frame();
    }
};

} // namespace

// After the release, the remaining motion shrinks to 0.9 of itself per frame. The yaw step uses
// the motion before that shrinking: at distance 12 it is d0.x times xSpeed times 0.6.
TEST_F(Cameras, OrbitCoastsByATenthPerFrameAfterRelease) {
    OrbitCamera* o = MakeOrbit(false);
    EXPECT_FLOAT_EQ(o->distance, 12.0f);
    Drag({500, 500}, {20, 5}, 20);
    const Vector3 d0 = o->DiffValue;
    ASSERT_GT(d0.x, 0.0f);
    const float x0 = o->x;
    Frame();
    EXPECT_NEAR(o->DiffValue.x, d0.x * 0.9f, 1e-6f);
    EXPECT_NEAR(o->x - x0, d0.x * o->xSpeed * o->distance * 0.05f, 1e-3f)
        << "yaw moves by the remaining motion";
    // The camera stays on its sphere around the target, looking at it.
    Transform* t = o->transform();
    // With the target at the origin, the length of the position is the orbit distance.
    EXPECT_NEAR(t->position().magnitude(), 12.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Dot(t->forward(), (Vector3{} - t->position()).normalized()), 1.0f, 1e-4f);
}

TEST_F(Cameras, TwoFingersStopTheOrbitAtOnce) {
    OrbitCamera* o = MakeOrbit(false);
    Drag({500, 500}, {20, 0}, 10);
    // Guards against an empty pass: there must be motion left for the second finger to stop.
    ASSERT_NE(o->DiffValue.x, 0.0f);
    Input::InjectTouchDown(0, {100, 100});
    Input::InjectTouchDown(1, {900, 900});
    Frame();
    EXPECT_EQ(o->DiffValue.x, 0.0f);
    EXPECT_EQ(o->DiffValue.y, 0.0f);
}

TEST_F(Cameras, GarageModeStaysLevelAndClampsYaw) {
    OrbitCamera* o = MakeOrbit(true);
    // The limits start the wrong way round so that the first frame replaces both.
    float lo = 1e9f, hi = -1e9f;
    // Tracks the extreme yaw frame by frame, so a brief overshoot would be caught too. A failed
    // ASSERT inside a lambda leaves the lambda alone, not the whole test.
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            lo = std::min(lo, o->x);
            hi = std::max(hi, o->x);
            ASSERT_NEAR(o->transform()->position().y, 0.0f, 1e-3f) << "pitch 0 in the garage";
        }
    };
    // Far to one side (and up), then far to the other.
    Input::InjectTouchDown(0, {100, 100});
    watch(1);
    // Runs from x 100 to 970 while also climbing from y 100 to 825; the climb must not tilt the
    // camera.
    for (int i = 0; i < 30; ++i) {
        Input::InjectTouchMove(0, {100.0f + 30 * i, 100.0f + 25 * i});
        watch(1);
    }
    Input::InjectTouchUp(0);
    watch(60);
    EXPECT_FLOAT_EQ(hi, 65.0f) << "dragged into the clamp";
    Input::InjectTouchDown(0, {900, 500});
    watch(1);
    // Ends at x -75, beyond the screen's edge, which gives a drag long enough to reach the other
    // limit. The 60 frames after the lift check that coasting does not carry the yaw past it.
    for (int i = 0; i < 40; ++i) {
        Input::InjectTouchMove(0, {900.0f - 25 * i, 500});
        watch(1);
    }
    Input::InjectTouchUp(0);
    watch(60);
    EXPECT_FLOAT_EQ(lo, -15.0f);
    EXPECT_NEAR(o->transform()->position().magnitude(), 12.0f, 1e-3f);
}

TEST_F(Cameras, DragStartingOnAControlDoesNotTurn) {
    OrbitCamera* o = MakeOrbit(false);
    for (int i = 0; i < 120; ++i)
        Frame(); // the settling turn dies out
    // Set before the press, because what counts is where the drag starts. The 120 frames before it
    // keep the settling turn from being mistaken for a drag.
    TrainController::mouseOverUI = true;
    const float x0 = o->x;
    Drag({500, 500}, {20, 0}, 10);
    EXPECT_NEAR(o->x, x0, 1e-3f);
    EXPECT_FALSE(o->Scroller);
}

// The cab begins with a yaw of 30 degrees, and the look is added to that. An offset of 50 held for
// 200 frames pushes far beyond the limits, so pitch must stop at 85 and yaw must stay within one
// turn either way.
TEST_F(Cameras, SmoothMouseLookLimitsNoRollAndReset) {
    GameObject* cab = GameObject::Create("DriveView");
    cab->transform()->setLocalEulerAngles({0, 30, 0});
    auto* look = cab->AddComponent<SmoothMouseLook>();
    Frame();
    look->offsetX = 50;
    look->offsetY = 50;
    for (int i = 0; i < 200; ++i)
        Frame();
    EXPECT_LE(look->rotationY, 85.0f);
    EXPECT_GE(look->rotationX, -360.0f);
    EXPECT_LE(look->rotationX, 360.0f);
    EXPECT_NEAR(cab->transform()->localEulerAngles().z, 0.0f, 1e-3f) << "never rolls";

    // AutoReset false: a lift keeps the look; true: it snaps back.
    look->offsetX = look->offsetY = 0;
    // A press and a lift without a move, so a change in the look can only come from the reset.
    Input::InjectTouchDown(0, {10, 10});
    Frame();
    Input::InjectTouchUp(0);
    Frame();
    EXPECT_GT(std::abs(look->rotationY), 1.0f);
    look->AutoReset = true;
    Input::InjectTouchDown(0, {10, 10});
    Frame();
    Input::InjectTouchUp(0);
    Frame();
    EXPECT_EQ(look->rotationX, 0.0f);
    // The reset returns to the cab's own heading of 30 degrees and not to zero.
    EXPECT_NEAR(cab->transform()->localEulerAngles().y, 30.0f, 1e-2f);
}

TEST_F(Cameras, SmoothMouseLookRateFollowsTimeScale) {
    struct Case {
        float scale;
        float expectedPerFrame; // offsetX 1 x sensitivity 2 x scale
    };
    for (Case c : {Case{1.0f, 2.0f}, Case{0.5f, 1.0f}, Case{0.2f, 0.4f}, Case{0.0f, 0.0f}}) {
        // Each case gets a new engine, so neither the time scale nor the rotation carries over.
        // For scale 0.2 the step is 1 x 2 x 0.2 = 0.4; at scale 0 the view stands still.
        SetUp();
        auto* look = GameObject::Create("DriveView")->AddComponent<SmoothMouseLook>();
        Frame();
        Time::setTimeScale(c.scale);
        look->offsetX = 1;
        const float before = look->rotationX;
        Frame();
        EXPECT_NEAR(look->rotationX - before, c.expectedPerFrame, 1e-4f)
            << "time scale " << c.scale;
    }
}

TEST_F(Cameras, SmoothMouseLookSmoothingKeepsItsRealTimePaceInSlowMotion) {
    // The smoothed frame time shrinks with the time scale and the blend is divided by it, so
    // the view closes 0.35 of the gap per frame whatever the scale.
    for (float scale : {1.0f, 0.5f, 0.2f}) {
        SCOPED_TRACE(scale);
        SetUp();
        auto* look = GameObject::Create("DriveView")->AddComponent<SmoothMouseLook>();
        Time::setTimeScale(scale);
        for (int i = 0; i < 120; ++i)
            Frame(); // the smoothed frame time settles
        // Setting the target yaw directly opens a gap of 30 degrees at once; one frame should
        // close 0.35 of it, which is 10.5.
        look->rotationX = 30;
        Frame();
        EXPECT_NEAR(look->transform()->localEulerAngles().y, 30.0f * 0.35f, 0.2f);
    }
    Time::setTimeScale(1);
}

TEST_F(Cameras, MouseorbitImprovedTurnsWithTheTargetAndCoastsInYawOnly) {
    GameObject* target = GameObject::Create("Train");
    GameObject* cam = GameObject::Create("Chase");
    auto* o = cam->AddComponent<MouseorbitImproved>();
    o->target = Ref<Transform>(target->transform());
    Frame();
    EXPECT_TRUE(o->CanMove);
    // At rest the camera is 5 along the target's forward axis. Turning the target by 90 degrees
    // carries that from +Z to +X.
    EXPECT_NEAR((cam->transform()->position() - Vector3{0, 0, 5}).magnitude(), 0.0f, 1e-3f);
    target->transform()->setEulerAngles({0, 90, 0});
    Frame();
    EXPECT_NEAR((cam->transform()->position() - Vector3{5, 0, 0}).magnitude(), 0.0f, 1e-3f)
        << "the orbit turns with the target's heading";

    Log::Mark();
    Input::InjectTouchDown(0, {500, 500});
    Frame();
    EXPECT_EQ(Log::CountSinceMark("MouseOverFalse"), 1);
    // Ten steps take the finger to (700, 600), so there is both yaw and pitch motion to carry over
    // when it lifts.
    for (int i = 1; i <= 10; ++i) {
        Input::InjectTouchMove(0, {500.0f + 20 * i, 500.0f + 10 * i});
        Frame();
    }
    Input::InjectTouchUp(0);
    Frame();
    const float x0 = o->x, y0 = o->y, d0 = o->DiffValue.x;
    ASSERT_GT(d0, 0.0f);
    Frame();
    EXPECT_NEAR(o->DiffValue.x, d0 * 0.94f, 1e-6f);
    EXPECT_GT(o->x, x0);
    // Exact equality is meant: pitch must not be touched at all, even though the drag moved
    // vertically as well.
    EXPECT_EQ(o->y, y0) << "no pitch while coasting";
    EXPECT_NEAR(Vector3::Dot(cam->transform()->forward(),
                             (Vector3{} - cam->transform()->position()).normalized()),
                1.0f, 1e-4f);
}
