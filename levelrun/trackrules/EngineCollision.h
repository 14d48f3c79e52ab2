#pragma once
// The player engine's handler for speed zones and XP triggers. It sits on the object
// "EngineCollider" and acts on every trigger it meets with the tag "SpeedZone" or
// "XPTrigger", so it belongs on the player train only.
#include "engine/core/Component.h"

class TrainController;

/// Speed zone and XP trigger handler of the player engine.
class EngineCollision : public engine::Behaviour {
  public:
    /// The level controller; taken from `TrainController::instance` when enabled.
    engine::Ref<TrainController> Cont;

    void OnEnable() override;
    /// "SpeedZone": new limit, board left behind, zone off. "XPTrigger": +5 / +10 within
    /// the limit + 1 (levels 1–10 / 11 and above), −8 above it; trigger off.
    void OnTriggerEnter(engine::Collider& other) override;
};
