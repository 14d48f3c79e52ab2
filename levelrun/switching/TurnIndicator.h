#pragma once
// An arrow trigger before a junction: when the player's engine ("EngineCollider") enters, the
// level controller shows the left or right HUD arrow for 4 s (`indicateTurn`).
#include "engine/core/Component.h"

class TurnIndicator : public engine::Behaviour {
  public:
    bool isLeft = false; ///< which arrow to flash

    void OnTriggerEnter(engine::Collider& other) override;
};
