#pragma once
// A trigger volume beside the track that switches to the level's spot camera (enable) or
// back to the current view (not enable) when the player's engine passes.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class SpotCameraTrigger : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> Spot;
    bool enable = false;
    void OnTriggerEnter(engine::Collider& other) override;
};
