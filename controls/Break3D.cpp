#include "controls/Break3D.h"

#include "controls/ControlLinks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"

using namespace engine;

void Break3D::Awake() {
    Controller = Ref<TrainController>(ControlLinks::GameManagerController());
    Anim = Ref<Animator>(GetComponent<Animator>());
    Cam = Ref<Camera>(ControlLinks::DriverCamera());
    controller = TrainController::instance;
}

void Break3D::Update() {
    if (!Controller) Controller = Ref<TrainController>(ControlLinks::GameManagerController());
    TrainController* tc = Controller.live();
    if (!tc) return;
    if (!Cam) Cam = Ref<Camera>(ControlLinks::DriverCamera());
    if (Input::GetMouseButtonDown(0) && ControlLinks::PointerHits(Cam.live(), gameObject()->name)) {
        if (TrainSelfControll* scon = tc->Scon.live(); scon && scon->CanShowHelp)
            scon->BreakHelper3D(false);
        if (Anim) Anim->SetBool("Breaking", true);
        TrainController::mouseOverUI = true;
        tc->Accel = 0;
        tc->Breaking = true;
        Log::Info("Break");
    }
    if (Input::GetMouseButtonUp(0)) {
        TrainController::mouseOverUI = false;
        tc->Breaking = false;
        if (Anim) Anim->SetBool("Breaking", false);
    }
}

ENGINE_REGISTER_TYPE(Break3D, engine::Behaviour) {
    type.field("Controller", &Break3D::Controller)
        .field("Anim", &Break3D::Anim)
        .field("Cam", &Break3D::Cam)
        .field("controller", &Break3D::controller);
}
