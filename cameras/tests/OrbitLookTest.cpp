// Orbit and look cameras driven by injected touches, frame by frame.
#include "cameras/OrbitCamera.h"
#include "cameras/SmoothMouseLook.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "levelrun/TrainController.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Cameras : public ::testing::Test {
  protected:
    void SetUp() override {
        EngineConfig cfg;
        cfg.dataDir = "/tmp/trainsim-camera-tests";
        cfg.screenWidth = 1000;
        cfg.screenHeight = 1000;
        Engine::Init(cfg);
        TrainController::mouseOverUI = false;
    }
    static void Frame() { Engine::Frame(1.0 / 60); }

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
    EXPECT_NEAR(t->position().magnitude(), 12.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Dot(t->forward(), (Vector3{} - t->position()).normalized()), 1.0f, 1e-4f);
}

TEST_F(Cameras, TwoFingersStopTheOrbitAtOnce) {
    OrbitCamera* o = MakeOrbit(false);
    Drag({500, 500}, {20, 0}, 10);
    ASSERT_NE(o->DiffValue.x, 0.0f);
    Input::InjectTouchDown(0, {100, 100});
    Input::InjectTouchDown(1, {900, 900});
    Frame();
    EXPECT_EQ(o->DiffValue.x, 0.0f);
    EXPECT_EQ(o->DiffValue.y, 0.0f);
}

TEST_F(Cameras, GarageModeStaysLevelAndClampsYaw) {
    OrbitCamera* o = MakeOrbit(true);
    Drag({100, 100}, {40, 40}, 30);
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_LE(o->x, 65.0f);
    EXPECT_NEAR(o->transform()->position().y, 0.0f, 1e-3f) << "pitch 0 in the garage";
    Drag({900, 100}, {-40, 0}, 40);
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_GE(o->x, -15.0f);
}

TEST_F(Cameras, DragStartingOnAControlDoesNotTurn) {
    OrbitCamera* o = MakeOrbit(false);
    for (int i = 0; i < 120; ++i)
        Frame(); // the settling turn dies out
    TrainController::mouseOverUI = true;
    const float x0 = o->x;
    Drag({500, 500}, {20, 0}, 10);
    EXPECT_NEAR(o->x, x0, 1e-3f);
    EXPECT_FALSE(o->Scroller);
}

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
    EXPECT_NEAR(cab->transform()->localEulerAngles().y, 30.0f, 1e-2f);
}

TEST_F(Cameras, SmoothMouseLookRateFollowsTimeScale) {
    struct Case {
        float scale;
        float expectedPerFrame; // offsetX 1 x sensitivity 2 x scale
    };
    for (Case c : {Case{1.0f, 2.0f}, Case{0.5f, 1.0f}, Case{0.2f, 0.4f}, Case{0.0f, 0.0f}}) {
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
