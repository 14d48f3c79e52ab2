#pragma once
// A save-point trigger along the line. Every physics step that the player train's engine
// collider ("EngineCollider") spends inside it, the level controller's `SavePoint` becomes
// this object's transform, so the last save point passed wins; `StartFromSavePoint` then
// places a fresh train at its position and rotation (lay the object on the track, facing the
// direction of travel).
#include "engine/core/Component.h"

/// Save-point recorder on a trigger volume (no designer-set fields).
class SavePoint : public engine::Behaviour {
  public:
    /// Engine collider inside: the controller's `SavePoint` = this transform.
    void OnTriggerStay(engine::Collider& other) override;
};
