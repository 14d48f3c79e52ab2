#pragma once
// Fails the run when its object touches anything tagged "Ground": by a collision contact of
// its colliders or by a "Ground" body entering its trigger volume. It stores
// `LevelFailCondition` = 2 and loads the scene "levelFailed" at once; the level state and
// `failTyepe` stay as they are.
#include "engine/core/Component.h"

/// Ground-contact failure on a train body or a volume (no designer-set fields).
class GroundLevelFail : public engine::Behaviour {
  public:
    /// A contact with an object tagged "Ground": log "LevelFail", store, load "levelFailed".
    void OnCollisionEnter(const engine::Collision& c) override;
    /// A "Ground" object entering the trigger: store and load "levelFailed".
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    static void Fail();
};
