#pragma once
// A prompt trigger along the line. Each time the player's engine collider ("EngineCollider")
// enters the volume it opens the prompt of its `Type` through the level controller (or, for
// the two multi-page kinds, activates `ComboObj1` / `ComboObj2` and sends it "StartHelp").
// It stays armed: every entry acts. Camera opens the brake prompt, exactly as Brake does.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "levelrun/GameTypes.h"

class HelpEnabler : public engine::Behaviour {
  public:
    HelpType Type = HelpType::Swipe;
    engine::Ref<engine::GameObject> ComboObj1, ComboObj2; ///< each carries a ComboHelp

    void OnTriggerEnter(engine::Collider& other) override;
};
