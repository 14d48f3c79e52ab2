/*
 * Passes the engine's entry, with the configured side, to the live TrainController, which does the
 * showing; without a controller nothing happens.
 */
#include "levelrun/switching/TurnIndicator.h"

#include "engine/core/TypeRegistry.h"
#include "levelrun/TrainController.h"
#include "levelrun/switching/TrackBranch.h"

void TurnIndicator::OnTriggerEnter(engine::Collider& other) {
    if (!TrackBranch::IsEngine(other)) return;
    if (TrainController* tc = TrainController::instance.live()) tc->indicateTurn(isLeft);
}

ENGINE_REGISTER_TYPE(TurnIndicator, engine::Behaviour) {
    type.field("isLeft", &TurnIndicator::isLeft);
}
