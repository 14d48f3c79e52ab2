/*
 * Reacts only to the collider named "EngineCollider", and does nothing without a live train
 * controller. The camera manager is told first; then the spot camera, if there is one, is moved
 * and switched.
 */
#include "cameras/SpotCameraTrigger.h"

#include "cameras/CamManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "levelrun/TrainController.h"

using namespace engine;

void SpotCameraTrigger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject() || other.gameObject()->name != "EngineCollider") return;
    TrainController* tc = TrainController::instance.live();
    if (!tc) return;
    if (auto* cm = dynamic_cast<CamManager*>(tc->CManager.live())) cm->TriggerSpotCam(enable);
    if (!tc->SpotCam) return;
    // Without a Spot the camera keeps its present position but is still switched.
    if (Spot) tc->SpotCam->transform()->setPosition(Spot->position());
    tc->SpotCam->SetActive(enable);
}

ENGINE_REGISTER_TYPE(SpotCameraTrigger, engine::Behaviour) {
    type.field("Spot", &SpotCameraTrigger::Spot).field("enable", &SpotCameraTrigger::enable);
}
