#pragma once
// A reset trigger after a junction: when the player's engine ("EngineCollider") enters, it
// sends "ResetTurnLiver" to the player train and everything below it (the cab's turn lever
// returns to the middle and clears the requests), then destroys its own object: it acts once.
#include "engine/core/Component.h"

class TurnReset : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};
