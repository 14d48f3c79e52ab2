#pragma once
// A trigger volume that shows the in-cab brake prompt of the player train when its engine
// collider ("EngineCollider") enters (nothing on a train whose `CanShowHelp` is false).
#include "engine/core/Component.h"

class BreakHelpTrigger : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};
