/*
 * Entries by other bodies leave the trigger in place. The engine's entry destroys it even when no
 * live train was there to receive the broadcast.
 */
#include "levelrun/switching/TurnReset.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "levelrun/TrainSelfControll.h"
#include "levelrun/switching/TrackBranch.h"

void TurnReset::OnTriggerEnter(engine::Collider& other) {
    if (!TrackBranch::IsEngine(other)) return;
    if (TrainSelfControll* train = TrainSelfControll::instance.live())
        train->gameObject()->BroadcastMessage("ResetTurnLiver");
    engine::Destroy(gameObject());
}

ENGINE_REGISTER_TYPE(TurnReset, engine::Behaviour) {}
