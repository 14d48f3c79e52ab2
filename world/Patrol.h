#pragma once
// A pedestrian walking back and forth between two points at constant speed, facing where it
// goes. It turns 3 units before each end point, so it never stands on one. With splDelay > 0
// its animator is switched to that state 0.5 s after it starts ("CurAnim" then "Transit").
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

/// Walking pedestrian (see file comment).
class Patrol : public engine::Behaviour {
  public:
    /// The point walked to; the position of Pos2 when it starts.
    engine::Vector3 Target;
    /// The two end points (scene objects).
    engine::Ref<engine::Transform> Pos1;
    engine::Ref<engine::Transform> Pos2;
    /// Walking speed, units per second.
    float Speed = 1.0f;
    /// Animation state chosen 0.5 s after start when above 0.
    int splDelay = 0;

    void Start() override;
    void Update() override;
    /// The delayed animation switch (called by name 0.5 s after start).
    void PlaySpecialAnim();
};
