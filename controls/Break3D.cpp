#include "controls/Break3D.h"

#include "controls/ControlLinks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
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
    if (Input::GetMouseButtonDown(0)) {
        // Looked for only when a press needs it: while the cab camera is switched off the
        // search would walk the whole scene every frame and find nothing.
        if (!Cam) Cam = Ref<Camera>(ControlLinks::DriverCamera());
        if (ControlLinks::PointerHits(ControlLinks::CabPressCamera(Cam.live(), tc),
                                      gameObject()->name))
            Press();
    }
    if (Input::GetMouseButtonUp(0)) {
        TrainController::mouseOverUI = false;
        tc->Breaking = false;
        if (Anim) Anim->SetBool("Breaking", false);
    }
    // The handle shows the brake however it was applied (the on-screen button, a key, a stop).
    if (Animator* a = Anim.live(); a && a->GetBool("Breaking") != tc->Breaking)
        a->SetBool("Breaking", tc->Breaking);
}

void Break3D::Press() {
    TrainController* tc = Controller.live();
    if (!tc) return;
    if (TrainSelfControll* scon = tc->Scon.live(); scon && scon->CanShowHelp)
        scon->BreakHelper3D(false);
    if (Anim) Anim->SetBool("Breaking", true);
    TrainController::mouseOverUI = true;
    tc->Accel = 0;
    tc->Breaking = true;
    // Outside the driver's seat the slider is the throttle: it goes to rest as with the
    // on-screen brake, or the train would pull again at once.
    if (tc->CurCamView != CamView::DriveView && tc->AccelSlider) tc->AccelSlider->SetValue(0);
    Log::Info("Break");
}

ENGINE_REGISTER_TYPE(Break3D, engine::Behaviour) {
    type.field("Controller", &Break3D::Controller)
        .field("Anim", &Break3D::Anim)
        .field("Cam", &Break3D::Cam)
        .field("controller", &Break3D::controller)
        .method("Press", &Break3D::Press);
}
