#pragma once
// A speed-limit zone: a trigger volume tagged "SpeedZone". When the player's engine enters it
// (see EngineCollision) its `Limit` becomes the limit in force, its sign stays behind in the
// world and the zone switches itself off.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// Speed-limit zone. `Limit` is in speed units (displayed speed, see TrainSelfControll).
class SpeedZone : public engine::Behaviour {
  public:
    int Limit = 100;
    /// Optional object with a 3D text (TextMesh) that shows `Limit`.
    engine::Ref<engine::GameObject> SpeedText;
    /// Optional sign, a child of the zone; detached (kept in the world) when the zone fires.
    engine::Ref<engine::GameObject> Board;

    /// First enable: writes `Limit` into `SpeedText`.
    void OnEnable() override;

  private:
    bool shown_ = false;
};

/// Marker for the object that groups a level's speed zones; no behaviour.
class SpeedZones : public engine::Behaviour {};
