#pragma once
// A junction, on a trigger volume that covers the approach to the branch point.
//
// Both branches exist as track; only the colliders below one branch transform are enabled, and
// the train follows that one. When enabled the junction sets its default branch; on every
// physics step while the player's engine ("EngineCollider") is inside the volume it applies
// the level controller's request: `LeftTurn` first, then `RightTurn` (so with both set the
// right branch wins). With no request the junction keeps its branch.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class TurnManager final : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> LeftTrack;  ///< parent of the left branch's colliders
    engine::Ref<engine::Transform> RightTrack; ///< parent of the right branch's colliders
    bool DefaultLeft = false;                  ///< the left branch is set when the level starts
    bool TargetisLeft = false;                 ///< kept for content; nothing reads it

    void OnEnable() override;
    void OnTriggerStay(engine::Collider& other) override;
    /// Enables the colliders of one branch and disables the other's.
    void SetBranch(bool left);
};
