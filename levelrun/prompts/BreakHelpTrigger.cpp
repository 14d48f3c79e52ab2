/*
 * Passes the entry of the object named "EngineCollider" on to the train held by the level
 * controller, asking it for the 3D brake prompt; without a live controller or train the entry does
 * nothing.
 */
#include "levelrun/prompts/BreakHelpTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"

void BreakHelpTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject() || other.gameObject()->name != "EngineCollider") return;
    if (TrainController* tc = TrainController::instance.live())
        if (TrainSelfControll* s = tc->Scon.live()) s->BreakHelper3D(true);
}

ENGINE_REGISTER_TYPE(BreakHelpTrigger, engine::Behaviour) {}
