#pragma once
// A trigger volume that shows the in-cab turn-lever prompt of the player train when its engine
// collider ("EngineCollider") enters (nothing on a train whose `CanShowHelp` is false).
#include "engine/core/Component.h"

class TurnHelpTrigger : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};
