#pragma once
// Removes a dummy train when a removal volume (an object named "DummyDestroyer") enters this
// object's collider.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// Destroys `Train` on contact with a "DummyDestroyer" volume.
class DummyTrainDestroyer : public engine::Behaviour {
  public:
    /// The dummy train to remove (a scene object; may be empty).
    engine::Ref<engine::GameObject> Train;

    void OnTriggerEnter(engine::Collider& other) override;
};
