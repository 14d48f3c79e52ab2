#pragma once
// A level crossing. Its approach trigger (`HornZoneEnebler`) lowers the gates when the
// player's engine arrives; its main trigger, an object named "HornZoneMain" carrying
// `HornZoneMainTrigger`, rewards a horn held inside it (+250 XP) and punishes leaving it
// without one (−100 XP); the train body's CheckCollisions does the judging.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// The crossing: two barriers that turn about their local z axis to 0° (down) over 5 s when
/// "CloseGates" arrives. They are not raised again.
class HornZone final : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Gate1;
    engine::Ref<engine::GameObject> Gate2;

    /// Message from the approach trigger: gates down.
    void CloseGates();
};

/// The crossing's approach trigger, a child of the crossing: sends "CloseGates" to its
/// parent when the player's engine ("EngineCollider") enters.
class HornZoneEnebler : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

/// Marks the crossing's main trigger volume (object "HornZoneMain"); no behaviour.
class HornZoneMainTrigger : public engine::Behaviour {};
