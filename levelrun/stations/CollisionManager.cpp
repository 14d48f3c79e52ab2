/*
 * Finds the ParkingSpot behind a trigger the train touches and switches one of its two flags, on
 * at entry and off at exit. Both handlers use the same lookup, so an exit clears the flag its
 * entry set.
 */
#include "levelrun/stations/CollisionManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "levelrun/stations/ParkingSpot.h"

using namespace engine;

namespace {
// The flag of the stop zone that `trigger` belongs to, or null when it is no stop trigger.
bool* FlagOf(const Collider& trigger) {
    GameObject* go = trigger.gameObject();
    if (!go) return nullptr;
    const bool front = go->name == "FrontTrigger";
    if (!front && go->name != "BackTrigger") return nullptr;
    GameObject* parent = go->parentObject();
    ParkingSpot* spot = parent ? parent->GetComponent<ParkingSpot>() : nullptr;
    if (!spot) return nullptr;
    // Points into the ParkingSpot itself, so use it at once and do not store it.
    return front ? &spot->FrontActive : &spot->BackActive;
}
} // namespace

void CollisionManager::OnTriggerEnter(Collider& other) {
    Log::Debug("fsvdgvsdf");
    if (bool* flag = FlagOf(other)) *flag = true;
}

void CollisionManager::OnTriggerExit(Collider& other) {
    if (bool* flag = FlagOf(other)) *flag = false;
}

ENGINE_REGISTER_TYPE(CollisionManager, engine::Behaviour) {}
