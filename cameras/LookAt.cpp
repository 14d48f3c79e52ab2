#include "cameras/LookAt.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"

using namespace engine;

void LookAt::Fetch() {
    TrainController* tc = TrainController::instance.live();
    if (!tc || !tc->Scon || !tc->Scon->engineRb) return;
    Traget = Ref<Transform>(tc->Scon->engineRb->transform());
}

void LookAt::Start() { Fetch(); }

void LookAt::Update() {
    if (Traget) transform()->LookAt(Traget->position());
    else Fetch();
}

void TestLookat::Update() {
    if (TargetLook) transform()->LookAt(TargetLook->position());
}

void DummyLook::Update() { transform()->setForward(Vector3::forward()); }

void DriverView::Start() {
    if (Target) transform()->SetParent(Target.get(), true);
}

ENGINE_REGISTER_TYPE(LookAt, engine::Behaviour) { type.field("Traget", &LookAt::Traget); }
ENGINE_REGISTER_TYPE(TestLookat, engine::Behaviour) { type.field("TargetLook", &TestLookat::TargetLook); }
ENGINE_REGISTER_TYPE(DummyLook, engine::Behaviour) {}
ENGINE_REGISTER_TYPE(DriverView, CamController) { type.field("Target", &DriverView::Target); }
