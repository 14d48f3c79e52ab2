// The pointer-over-control flag set by on-screen controls through real UI pointer events, and
// its effect: a drag that begins on a control does not turn the orbit camera.
#include "cameras/OrbitCamera.h"
#include "controls/CheckMouseOverUI.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "levelrun/TrainController.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class PointerOverControl : public enginetest::EngineFixture {
  protected:
    OrbitCamera* orbit = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        TrainController::mouseOverUI = false;
        GameObject* canvas = GameObject::Create("HUD");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        // A 200 x 100 button in the bottom-left corner, centred at (150, 100) pixels.
        GameObject* button = GameObject::Create("BrakeButton");
        button->transform()->SetParent(canvas->transform(), false);
        auto* rt = button->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = {200, 100};
        rt->setAnchoredPosition({150, 100});
        button->AddComponent<Image>();
        button->AddComponent<Button>();
        button->AddComponent<CheckMouseOverUI>();

        GameObject* target = GameObject::Create("Train");
        orbit = GameObject::Create("FreeOrbit")->AddComponent<OrbitCamera>();
        orbit->target = Ref<Transform>(target->transform());
        for (int i = 0; i < 180; ++i)
            Frame(); // the settling turn dies out
    }
    /// Finger 0 down at `from`, moved right for 20 frames, lifted; the yaw it turned.
    float Drag(Vector2 from) {
        const float x0 = orbit->x;
        Input::InjectTouchDown(0, from);
        Frame();
        for (int i = 1; i <= 20; ++i) {
            Input::InjectTouchMove(0, {from.x + 15.0f * i, from.y});
            Frame();
        }
        Input::InjectTouchUp(0);
        Frame();
        return orbit->x - x0;
    }
};

} // namespace

TEST_F(PointerOverControl, ControlSetsTheFlagWhileTheFingerIsOnIt) {
    Log::Mark();
    Input::InjectTouchDown(0, {150, 100});
    Frame();
    EXPECT_TRUE(TrainController::mouseOverUI);
    EXPECT_EQ(Log::CountSinceMark("UiEnter"), 1);
    Input::InjectTouchMove(0, {600, 500}); // slides off the control
    Frame();
    EXPECT_FALSE(TrainController::mouseOverUI);
    EXPECT_EQ(Log::CountSinceMark("UiExit"), 1);
    Input::InjectTouchUp(0);
    Frame();
    EXPECT_EQ(Log::CountSinceMark("UiUp"), 1) << "the lift of the press that began on it";
    EXPECT_FALSE(TrainController::mouseOverUI);
}

TEST_F(PointerOverControl, DragBeginningOnAControlDoesNotTurnTheOrbitCamera) {
    EXPECT_NEAR(Drag({100, 100}), 0.0f, 1e-3f);
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_GT(Drag({600, 500}), 1.0f) << "the same drag on open screen turns it";
}
