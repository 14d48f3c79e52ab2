#pragma once
// A station approach zone: while the player's engine ("EngineCollider") is inside, the level
// controller locks the cab view (LockCam on entry, UnlockCam on exit).
#include "engine/core/Component.h"

class StationTrigger : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
