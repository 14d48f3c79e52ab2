/*
 * Passes trigger contacts to the live TrainController as a LockCam on entry and an UnlockCam on
 * exit, but only for a collider whose object is named "EngineCollider"; without a live controller
 * both handlers do nothing.
 */
#include "levelrun/stations/StationTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "levelrun/TrainController.h"

using namespace engine;

namespace {
bool IsEngine(const Collider& c) {
    return c.gameObject() && c.gameObject()->name == "EngineCollider";
}
} // namespace

void StationTrigger::OnTriggerEnter(Collider& other) {
    if (!IsEngine(other)) return;
    if (TrainController* tc = TrainController::instance.live()) tc->LockCam();
}

void StationTrigger::OnTriggerExit(Collider& other) {
    if (!IsEngine(other)) return;
    if (TrainController* tc = TrainController::instance.live()) tc->UnlockCam();
}

ENGINE_REGISTER_TYPE(StationTrigger, engine::Behaviour) {}
