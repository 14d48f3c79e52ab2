#pragma once
// Turns its object by `speed` degrees every frame about its own forward axis (a fixed angle per
// frame, not per second).
#include "engine/core/Component.h"

/// Constant per-frame rotator.
class RotateUI : public engine::Behaviour {
  public:
    /// Degrees per frame.
    float speed = 1.0f;
    void Update() override;
};
