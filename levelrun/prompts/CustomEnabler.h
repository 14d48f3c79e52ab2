#pragma once
// A trigger volume that, on every entry of the player's engine collider ("EngineCollider"),
// hides every object of `objsToDisable` and then shows every object of `objsToEnable` (so an
// object in both lists ends up shown).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

class CustomEnabler : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> objsToEnable, objsToDisable;

    void OnTriggerEnter(engine::Collider& other) override;
};
