#pragma once
// Helpers shared by the switching triggers: the engine-collider test and turning every collider
// of a branch on or off.
#include "engine/core/Component.h"

namespace engine {
class Collider;
class Transform;
} // namespace engine

namespace TrackBranch {
/// `other` belongs to the player's engine (an object named "EngineCollider").
bool IsEngine(const engine::Collider& other);
/// Enables or disables every collider on `branch`'s object and below it, inactive objects
/// included. A null branch does nothing.
void SetColliders(engine::Transform* branch, bool enabled);
} // namespace TrackBranch
