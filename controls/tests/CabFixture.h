#pragma once
// A bare driving cab for the control tests: the level controller on "GameManager" (awake, in
// DriveView), the cab camera tagged "DriverCam" looking down +z, and the throttle lever and
// brake handle in front of it with colliders the camera's ray can hit. Touches are injected at
// the screen points where the camera sees the controls.
#include "controls/AccelLiver.h"
#include "controls/Break3D.h"
#include "engine/anim/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/physics/Collider.h"
#include "levelrun/TrainController.h"

#include <gtest/gtest.h>

namespace cabtest {

using namespace engine;

class CabFixture : public enginetest::EngineFixture {
  protected:
    TrainController* tc = nullptr;
    Camera* cam = nullptr;
    GameObject* cab = nullptr;
    AccelLiver* lever = nullptr;
    Break3D* brake = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        TrainController::mouseOverUI = false;
        AccelLiver::enabled = false;
        AccelLiver::AccelValue = 0;
        tc = GameObject::Create("GameManager")->AddComponent<TrainController>();
        tc->CurCamView = CamView::DriveView;

        cab = GameObject::Create("Train");
        tc->TrainOnTrack = Ref<GameObject>(cab);
        GameObject* camObj = Part("CabCam", {0, 0, 0});
        camObj->tag = "DriverCam";
        cam = camObj->AddComponent<Camera>();

        GameObject* l = Part("ThrottleLever", {0, -0.3f, 1.5f});
        l->AddComponent<BoxCollider>()->size = {0.15f, 0.15f, 0.15f};
        lever = l->AddComponent<AccelLiver>();
        lever->min = 0;
        lever->max = 40;
        lever->speed = 0.1f;

        GameObject* b = Part("BrakeHandle", {0.4f, -0.3f, 1.5f});
        b->AddComponent<BoxCollider>()->size = {0.15f, 0.15f, 0.15f};
        b->AddComponent<Animator>();
        brake = b->AddComponent<Break3D>();
        Frame();
    }
    void TearDown() override {
        Input::Reset();
        TrainController::instance.reset();
        Time::setTimeScale(1);
        EngineFixture::TearDown();
    }
    GameObject* Part(const std::string& name, const Vector3& local) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(cab->transform(), false);
        go->transform()->setLocalPosition(local);
        return go;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    /// Where the cab camera sees `go`, in pixels.
    Vector2 On(const GameObject* go) const {
        const Vector3 p = cam->WorldToScreenPoint(go->transform()->position());
        return {p.x, p.y};
    }
    /// The lever's angle about its local x axis, degrees.
    float LeverAngle() const {
        float a = lever->transform()->localEulerAngles().x;
        return a > 180 ? a - 360 : a;
    }
};

} // namespace cabtest
