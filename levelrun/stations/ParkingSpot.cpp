#include "levelrun/stations/ParkingSpot.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"

using namespace engine;

namespace {
bool IsEngine(Collider& c) { return c.gameObject() && c.gameObject()->name == "EngineCollider"; }
} // namespace

void ParkingSpot::Update() {
    TrainController* tc = TrainController::instance.live();
    if (!tc || !FrontActive || tc->State == Gamestate::LevelFailed) return;
    TrainSelfControll* scon = tc->Scon.get();
    if (!scon || !(scon->CurSpeed < 10.0f)) return;
    if (isWrongStation) {
        tc->WrongStation();
        return;
    }
    tc->StationArrived(Ref<Component>(this));
    if (Chars) Chars->SetActive(false);
}

void ParkTriggers::SetFlag(bool on) {
    if (!Spot) return;
    if (Type == ParkType::Front) Spot->FrontActive = on;
    else Spot->BackActive = on;
}

void ParkTriggers::OnTriggerEnter(Collider& other) {
    if (IsEngine(other)) SetFlag(true);
}

void ParkTriggers::OnTriggerExit(Collider& other) {
    if (IsEngine(other)) SetFlag(false);
}

static ParkingSpot* SpotOfTrigger(Collider& other) {
    GameObject* parent = other.gameObject() ? other.gameObject()->parentObject() : nullptr;
    return parent ? parent->GetComponent<ParkingSpot>() : nullptr;
}

void CollisionManager::OnTriggerEnter(Collider& other) {
    Log::Info("fsvdgvsdf");
    const std::string& n = other.gameObject()->name;
    if (n != "FrontTrigger" && n != "BackTrigger") return;
    if (ParkingSpot* spot = SpotOfTrigger(other)) (n == "FrontTrigger" ? spot->FrontActive : spot->BackActive) = true;
}

void CollisionManager::OnTriggerExit(Collider& other) {
    const std::string& n = other.gameObject()->name;
    if (n != "FrontTrigger" && n != "BackTrigger") return;
    if (ParkingSpot* spot = SpotOfTrigger(other)) (n == "FrontTrigger" ? spot->FrontActive : spot->BackActive) = false;
}

void StationTrigger::OnTriggerEnter(Collider& other) {
    if (!IsEngine(other)) return;
    if (TrainController* tc = TrainController::instance.live()) tc->LockCam();
}

void StationTrigger::OnTriggerExit(Collider& other) {
    if (!IsEngine(other)) return;
    if (TrainController* tc = TrainController::instance.live()) tc->UnlockCam();
}

ENGINE_REGISTER_TYPE(ParkingSpot, engine::Behaviour) {
    type.field("SpotIndex", &ParkingSpot::SpotIndex)
        .field("FrontActive", &ParkingSpot::FrontActive)
        .field("BackActive", &ParkingSpot::BackActive)
        .field("isWrongStation", &ParkingSpot::isWrongStation)
        .field("Chars", &ParkingSpot::Chars)
        .field("AllTrainMasks", &ParkingSpot::AllTrainMasks);
}
ENGINE_REGISTER_TYPE(ParkTriggers, engine::Behaviour) {
    type.field("Type", &ParkTriggers::Type).field("Spot", &ParkTriggers::Spot);
}
ENGINE_REGISTER_TYPE(CollisionManager, engine::Behaviour) {}
ENGINE_REGISTER_TYPE(StationTrigger, engine::Behaviour) {}
