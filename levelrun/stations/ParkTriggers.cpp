/*
 * Mirrors the engine collider's presence in this volume into one flag of the stop zone, which
 * ParkingSpot::Update reads for the front side. Entry and exit differ just in the value handed to
 * SetFlag.
 */
#include "levelrun/stations/ParkTriggers.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace {
bool IsEngine(const Collider& c) {
    return c.gameObject() && c.gameObject()->name == "EngineCollider";
}
} // namespace

void ParkTriggers::SetFlag(bool on) {
    ParkingSpot* spot = Spot.live();
    // A zone that no longer exists is skipped.
    if (!spot) return;
    if (Type == ParkType::Front)
        spot->FrontActive = on;
    else
        spot->BackActive = on;
}

void ParkTriggers::OnTriggerEnter(Collider& other) {
    if (IsEngine(other)) SetFlag(true);
}

void ParkTriggers::OnTriggerExit(Collider& other) {
    if (IsEngine(other)) SetFlag(false);
}

ENGINE_REGISTER_TYPE(ParkTriggers, engine::Behaviour) {
    type.field("Type", &ParkTriggers::Type).field("Spot", &ParkTriggers::Spot);
}
