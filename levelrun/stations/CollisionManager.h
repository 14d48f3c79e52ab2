#pragma once
// On the train, the alternative to ParkTriggers: entering a trigger named "FrontTrigger" (or
// "BackTrigger") sets FrontActive (BackActive) of the ParkingSpot on that trigger's parent;
// leaving clears it. Logs "fsvdgvsdf" on every trigger entry.
#include "engine/core/Component.h"

class CollisionManager : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
