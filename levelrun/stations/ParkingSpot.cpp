/*
 * Polls for a halted train each frame and tells the level controller the outcome. The trigger
 * components write FrontActive; this code just reads it.
 */
#include "levelrun/stations/ParkingSpot.h"

#include "engine/core/TypeRegistry.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"

using namespace engine;

void ParkingSpot::Update() {
    TrainController* tc = TrainController::instance.live();
    if (!tc || !FrontActive || tc->State == Gamestate::LevelFailed) return;
    TrainSelfControll* scon = tc->Scon.live();
    // Exactly 10 still counts as moving, and 9.9 as halted. The negated test also makes a NaN
    // speed return here.
    if (!scon || !(scon->CurSpeed < 10.0f)) return;
    if (isWrongStation) {
        tc->WrongStation();
        return;
    }
    // The controller gets this zone as a Component reference, which tells it where the train
    // stopped.
    tc->StationArrived(Ref<Component>(this));
    if (Chars) Chars->SetActive(false);
}

ENGINE_REGISTER_TYPE(ParkingSpot, engine::Behaviour) {
    type.field("SpotIndex", &ParkingSpot::SpotIndex)
        .field("FrontActive", &ParkingSpot::FrontActive)
        .field("BackActive", &ParkingSpot::BackActive)
        .field("isWrongStation", &ParkingSpot::isWrongStation)
        .field("Chars", &ParkingSpot::Chars)
        .field("AllTrainMasks", &ParkingSpot::AllTrainMasks);
}
