#include "controls/AccelLiver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Slider.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"

#include <cmath>
#include <cstdio>

using namespace engine;

float AccelLiver::AccelValue = 0;
bool AccelLiver::enabled = false;
float AccelSlider::Accel = 0;
bool AccelSlider::Breaking = false;

namespace {
TrainController* GameManagerController() {
    GameObject* gm = GameObject::Find("GameManager");
    return gm ? gm->GetComponent<TrainController>() : nullptr;
}
Camera* DriverCamera() {
    GameObject* g = GameObject::FindWithTag("DriverCam");
    return g ? g->GetComponent<Camera>() : nullptr;
}
/// The pointer went down this frame on the object named `name`, as the cab camera sees it.
bool PressHits(Camera* cam, const std::string& name) {
    if (!cam) return false;
    RaycastHit hit;
    if (!Physics::RaycastFromScreen(*cam, Input::mousePosition(), hit)) return false;
    return hit.collider && hit.collider->gameObject() && hit.collider->gameObject()->name == name;
}
} // namespace

float AccelLiver::ClampAngle(float angle, float lo, float hi) {
    return Mathf::Clamp(std::fmod(angle, 360.0f), lo, hi);
}

void AccelLiver::Awake() {
    enabled = true;
    dragging = false;
    rotationAxis = transform()->right();
    originalRotation = transform()->localRotation();
    Controller = Ref<TrainController>(GameManagerController());
    Cam = Ref<Camera>(DriverCamera());
    rotationX = 0;
}

void AccelLiver::RepositionLiver() {
    TrainController* tc = Controller.live();
    const float accel = tc ? tc->Accel : 0.0f;
    rotationX = accel * (max - min);
    char buf[48];
    std::snprintf(buf, sizeof buf, "Reposition%g", accel);
    Log::Info(buf);
    AccelValue = rotationX / (max - min);
    transform()->setLocalRotation(originalRotation * Quaternion::AngleAxis(rotationX, Vector3::right()));
    enabled = true;
}

void AccelLiver::Update() {
    if (!enabled) return;
    TrainController* tc = Controller.live();
    if (!tc) {
        Controller = Ref<TrainController>(GameManagerController());
        tc = Controller.live();
        if (!tc) return;
    }
    if (!Cam) Cam = Ref<Camera>(DriverCamera());
    if (dragging) {
        AccelValue = rotationX / (max - min);
        tc->Accel = AccelValue;
    }
    if (tc->Breaking) {
        Log::Info("Breking On");
        dragging = false;
        AccelValue = 0;
        tc->Accel = 0;
        rotationX = 0;
        transform()->setLocalRotation(Quaternion::Slerp(transform()->localRotation(), originalRotation,
                                                        18.0f * Time::smoothDeltaTime()));
    }
    const float h = static_cast<float>(Screen::height());
    if (Input::GetMouseButtonDown(0)) {
        if (PressHits(Cam.live(), gameObject()->name)) {
            direction = 0;
            dragging = true;
            firstPos = curPos = Input::mousePosition().y / h;
            if (tc->Breaking) tc->Breaking = false;
            TrainController::mouseOverUI = true;
        }
    } else if (Input::GetMouseButton(0) && dragging) {
        curPos = Input::mousePosition().y / h;
        direction = curPos - firstPos;
        firstPos = Mathf::Lerp(firstPos, curPos, 0.001f);
    }
    if (Input::GetMouseButtonUp(0)) {
        direction = 0;
        dragging = false;
        TrainController::mouseOverUI = false;
    }
    if (dragging) {
        if (tc->Breaking) tc->Breaking = false;
        if (direction > 0.02f) rotationX += speed;
        else if (direction < -0.02f) rotationX -= speed;
        rotationX = ClampAngle(rotationX, min, max);
        const Quaternion goal = originalRotation * Quaternion::AngleAxis(rotationX, Vector3::right());
        transform()->setLocalRotation(Quaternion::Slerp(transform()->localRotation(), goal, 6.0f * Time::smoothDeltaTime()));
        if (tc->CurLevel == 1 && tc->Scon && tc->Scon->AccelHelp && tc->Scon->AccelHelp->activeSelf())
            tc->Scon->AccelHelper3D(false);
    }
}

void AccelSlider::Awake() {
    Controller = Ref<TrainController>(GameManagerController());
    if (!mySlider) mySlider = Ref<Slider>(gameObject()->GetComponent<Slider>());
}

void AccelSlider::Update() {
    if (Slider* s = gameObject()->GetComponent<Slider>()) Accel = s->value;
}

void CheckMouseOverUI::OnPointerEnter(int) {
    TrainController::mouseOverUI = true;
    Log::Info("UiEnter");
}

void CheckMouseOverUI::OnPointerExit(int) {
    TrainController::mouseOverUI = false;
    Log::Info("UiExit");
}

void CheckMouseOverUI::OnPointerUp(int, Vector2) {
    TrainController::mouseOverUI = false;
    Log::Info("UiUp");
}

ENGINE_REGISTER_TYPE(AccelLiver, engine::Behaviour) {
    type.field("speed", &AccelLiver::speed)
        .field("dragging", &AccelLiver::dragging)
        .field("direction", &AccelLiver::direction)
        .field("rotationAxis", &AccelLiver::rotationAxis)
        .field("firstPos", &AccelLiver::firstPos)
        .field("curPos", &AccelLiver::curPos)
        .field("min", &AccelLiver::min)
        .field("max", &AccelLiver::max)
        .field("rotationX", &AccelLiver::rotationX)
        .field("originalRotation", &AccelLiver::originalRotation)
        .field("AccelValue", &AccelLiver::AccelValue)
        .field("Controller", &AccelLiver::Controller)
        .field("Cam", &AccelLiver::Cam)
        .field("enabled", &AccelLiver::enabled)
        .method("RepositionLiver", &AccelLiver::RepositionLiver)
        .method("ClampAngle", &AccelLiver::ClampAngle);
}
ENGINE_REGISTER_TYPE(AccelSlider, engine::Behaviour) {
    type.field("Accel", &AccelSlider::Accel)
        .field("Breaking", &AccelSlider::Breaking)
        .field("mySlider", &AccelSlider::mySlider)
        .field("Controller", &AccelSlider::Controller);
}
ENGINE_REGISTER_TYPE(CheckMouseOverUI, engine::Behaviour) {}
