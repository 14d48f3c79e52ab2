#pragma once
// A marker on the front of the player train; its collision handler is deliberately empty
// (contacts at the very front are judged by CheckCollisions on the engine body).
#include "engine/core/Component.h"

/// Marker with an empty collision handler; no fields, no behaviour.
class PlayerFrontFront : public engine::Behaviour {
  public:
    void OnCollisionEnter(const engine::Collision&) override {}
};
