/*
 * Filters trigger contacts by collider name and hands this object's transform to the live level
 * controller.
 */
#include "levelrun/crashes/SavePoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "levelrun/TrainController.h"

using namespace engine;

void SavePoint::OnTriggerStay(Collider& other) {
    GameObject* g = other.gameObject();
    if (!g || g->name != "EngineCollider") return;
    TrainController* tc = TrainController::instance.live();
    // The stay callback repeats, so a save point already recorded is not stored again.
    if (!tc || tc->SavePoint.get() == transform()) return;
    tc->SavePoint = Ref<Transform>(transform());
}

ENGINE_REGISTER_TYPE(SavePoint, engine::Behaviour) {}
