/*
 * Turns its object towards the engine body. Fetch goes from controller to train to rigidbody and
 * leaves Traget unchanged if a link is missing. An Update without a target only fetches, so aiming
 * begins on the following frame.
 */
#include "cameras/LookAt.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"

using namespace engine;

void LookAt::Fetch() {
    TrainController* tc = TrainController::instance.live();
    TrainSelfControll* scon = tc ? tc->Scon.live() : nullptr;
    Rigidbody* rb = scon ? scon->engineRb.live() : nullptr;
    if (rb) Traget = Ref<Transform>(rb->transform());
}

void LookAt::Start() {
    Fetch();
}

void LookAt::Update() {
    if (Traget)
        transform()->LookAt(Traget->position());
    else
        Fetch();
}

ENGINE_REGISTER_TYPE(LookAt, engine::Behaviour) {
    type.field("Traget", &LookAt::Traget);
}
