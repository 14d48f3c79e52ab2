#pragma once
// A volume beside the line that releases road cars when the player's engine collider enters:
// each car is activated and, if it is a DummyAICar, sent "StartMoving".
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

/// Car release volume (see file comment).
class AICarTrigger : public engine::Behaviour {
  public:
    /// The cars it releases, in order (scene objects).
    std::vector<engine::Ref<engine::GameObject>> Cars;

    void OnTriggerEnter(engine::Collider& other) override;
};
