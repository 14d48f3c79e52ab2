#pragma once
// Heads for a target at constant speed every frame and stops on it.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

/// Constant-speed mover towards `Target` (see file comment).
class AIUsingMoveTo : public engine::Behaviour {
  public:
    /// Where to go (a scene object); without one the object stands.
    engine::Ref<engine::Transform> Target;
    /// Units per second.
    float speed = 20.0f;
    /// Kept for content; not read.
    engine::Vector3 from;
    engine::Vector3 to;
    bool loop = false;

    void Update() override;
};
