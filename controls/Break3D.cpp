#include "controls/Break3D.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/ScreenTexture.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"

#include <cmath>
#include <string>

using namespace engine;

int vSliderRam::TrainSpeedValue = 0;
bool vSliderRam::isBraking = false;

void Break3D::Awake() {
    if (GameObject* gm = GameObject::Find("GameManager")) Controller = Ref<TrainController>(gm->GetComponent<TrainController>());
    Anim = Ref<Animator>(gameObject()->GetComponent<Animator>());
    if (GameObject* g = GameObject::FindWithTag("DriverCam")) Cam = Ref<Camera>(g->GetComponent<Camera>());
    controller = TrainController::instance;
}

void Break3D::Update() {
    TrainController* tc = Controller.live();
    if (!tc) return;
    if (!Cam)
        if (GameObject* g = GameObject::FindWithTag("DriverCam")) Cam = Ref<Camera>(g->GetComponent<Camera>());
    if (Input::GetMouseButtonDown(0) && Cam) {
        RaycastHit hit;
        if (Physics::RaycastFromScreen(*Cam, Input::mousePosition(), hit) && hit.collider &&
            hit.collider->gameObject()->name == gameObject()->name) {
            if (tc->Scon && tc->Scon->CanShowHelp) tc->Scon->BreakHelper3D(false);
            if (Anim) Anim->SetBool("Breaking", true);
            TrainController::mouseOverUI = true;
            tc->Accel = 0;
            tc->Breaking = true;
            Log::Info("Break");
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        TrainController::mouseOverUI = false;
        tc->Breaking = false;
        if (Anim) Anim->SetBool("Breaking", false);
    }
}

void vSliderRam::OnEnable() {
    CanBrakeSound = true;
    if (GameObject* g = GameObject::Find("SliderValue"))
        if (auto* t = g->GetComponent<ScreenText>()) t->text.clear();
    const int w = Screen::width(), h = Screen::height();
    // Integer arithmetic from a 1280 x 800 reference screen, as the layout was drawn.
    auto size = [](const Ref<ScreenTexture>& t, int pw, int ph) {
        if (!t) return;
        t->pixelInset.width = static_cast<float>(pw);
        t->pixelInset.height = static_cast<float>(ph);
    };
    size(SliderBG, w * 102 / 1280, h * 358 / 800);
    size(ZoomSliderTempBg, w * 102 / 1280, h * 358 / 800);
    size(SliderThumb, w * 140 / 1280, h * 88 / 800);
    size(BrakeBtn, w * 88 / 1280, h * 88 / 800);
    if (SliderBG) {
        BounderyRect = SliderBG->GetScreenRect();
        minY = BounderyRect.y / static_cast<float>(h);
        const float thumbH = SliderThumb ? SliderThumb->pixelInset.height : 0.0f;
        maxY = (BounderyRect.y + BounderyRect.height) / static_cast<float>(h) - thumbH / static_cast<float>(h);
    }
    Log::Info(std::to_string(minY));
    outputValue = minLimit;
}

void vSliderRam::Recompute() {
    if (!SliderThumb || maxY == minY) return;
    const float y = SliderThumb->transform()->position().y;
    outputValue = minLimit + (y - minY) / (maxY - minY) * (maxLimit - minLimit);
}

void vSliderRam::Update() {
    TrainSpeedValue = static_cast<int>(std::lround(outputValue));
    const Vector2 pointer = Input::mousePosition();
    const bool onBrake = BrakeBtn && BrakeBtn->HitTest(pointer);
    if (Input::GetMouseButtonDown(0) && onBrake && CanBrakeSound) {
        CanBrakeSound = false;
        Camera* cam = Camera::main();
        AudioSource::PlayClipAtPoint(Assets::Load<AudioClip>("BRAKE"), cam ? cam->transform()->position() : Vector3{});
        Invoke("CanBrakeSound1", 6.0f);
    }
    if (Input::GetMouseButton(0) && onBrake && SliderThumb) {
        Transform* t = SliderThumb->transform();
        const Vector3 p = t->position();
        t->setPosition(Vector3::Lerp(p, {p.x, minY, 25}, 5.0f * Time::deltaTime()));
        isBraking = true;
        Recompute();
    }
    if (Input::GetMouseButtonUp(0)) {
        canMove = false;
        isBraking = false;
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch& touch = Input::GetTouch(i);
        if (SliderThumb && SliderThumb->HitTest(touch.position)) {
            touchid = i;
            canMove = true;
        }
        if (ZoomSliderTempBg && ZoomSliderTempBg->HitTest(touch.position)) touchid = i;
    }
    if (canMove && touchid < Input::touchCount()) {
        const Touch& touch = Input::GetTouch(touchid);
        moveThumb({touch.position.x / static_cast<float>(Screen::width()), touch.position.y / static_cast<float>(Screen::height())});
        if (touch.phase == TouchPhase::Ended) canMove = false;
    }
}

void vSliderRam::CanBrakeSound1() { CanBrakeSound = true; }

void vSliderRam::moveThumb(Vector2 touchPos) {
    if (SliderThumb) {
        Transform* t = SliderThumb->transform();
        t->setPosition({t->position().x, Mathf::Clamp(touchPos.y, minY, maxY), 25});
    }
    if (OutPutValueText) {
        Transform* t = OutPutValueText->transform();
        t->setPosition({t->position().x, Mathf::Clamp(touchPos.y + 0.046f, minY + 0.042f, maxY + 0.042f), 25});
    }
    Recompute();
}

ENGINE_REGISTER_TYPE(Break3D, engine::Behaviour) {
    type.field("Controller", &Break3D::Controller)
        .field("Anim", &Break3D::Anim)
        .field("Cam", &Break3D::Cam)
        .field("controller", &Break3D::controller);
}
ENGINE_REGISTER_TYPE(vSliderRam, engine::Behaviour) {
    type.field("SliderBG", &vSliderRam::SliderBG)
        .field("SliderThumb", &vSliderRam::SliderThumb)
        .field("BrakeBtn", &vSliderRam::BrakeBtn)
        .field("ThumbPos", &vSliderRam::ThumbPos)
        .field("minY", &vSliderRam::minY)
        .field("maxY", &vSliderRam::maxY)
        .field("canMove", &vSliderRam::canMove)
        .field("min", &vSliderRam::min)
        .field("max", &vSliderRam::max)
        .field("output", &vSliderRam::output)
        .field("minLimit", &vSliderRam::minLimit)
        .field("maxLimit", &vSliderRam::maxLimit)
        .field("outputValue", &vSliderRam::outputValue)
        .field("touchid", &vSliderRam::touchid)
        .field("ZoomSlidebgClicking", &vSliderRam::ZoomSlidebgClicking)
        .field("ZoomSliderTempBg", &vSliderRam::ZoomSliderTempBg)
        .field("OutPutValueText", &vSliderRam::OutPutValueText)
        .field("TrainSpeedValue", &vSliderRam::TrainSpeedValue)
        .field("CanBrakeSound", &vSliderRam::CanBrakeSound)
        .field("isBraking", &vSliderRam::isBraking)
        .method("CanBrakeSound1", &vSliderRam::CanBrakeSound1)
        .method("moveThumb", &vSliderRam::moveThumb);
}
ENGINE_REGISTER_TYPE(BrakeScript, engine::Behaviour) { type.field("BrakeLimitValue", &BrakeScript::BrakeLimitValue); }
