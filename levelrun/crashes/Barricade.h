#pragma once
// A barricade across the line. When the player train's engine collider ("EngineCollider")
// runs into it while the level is still running, the level fails as a crash: the barricade
// camera of the train's camera manager (which sets the barricade loose and slows time to
// 0.2), the crash sound, and the failure scene 1 s of game time later (5 s of real time).
// Every other collider is left to the physics.
#include "engine/core/Component.h"

/// Crash handler on a barricade object (needs a solid collider). No designer-set fields.
class Barricade : public engine::Behaviour {
  public:
    /// Engine collider, level not failed yet: State = LevelFailed, failTyepe = Crashed, log
    /// "Crashed" + collider name, barricade camera, crash sound, "LoadLevelFail" in 1 s.
    void OnCollisionEnter(const engine::Collision& c) override;
    /// Delayed call: the level controller's Crashed() (which loads "LevelFail").
    void LoadLevelFail();
};
