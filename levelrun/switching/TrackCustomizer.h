#pragma once
// A track swap: whenever the player's engine ("EngineCollider") enters its volume, every object
// of `TracksToDisable` is deactivated, then every object of `TracksToEnable` activated (an
// object in both lists ends active). It acts on every entry.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

class TrackCustomizer : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> TracksToDisable;
    std::vector<engine::Ref<engine::GameObject>> TracksToEnable;

    void OnTriggerEnter(engine::Collider& other) override;
};
