#pragma once
// A track signal and the fine trigger behind it. The AI train triggers turn it red ("Stop")
// and green ("Go"); while red, its fine trigger is armed, and the player's engine crossing
// it costs 100 XP once.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// Signal with a red and a green lamp, an armed-when-red fine trigger and a barrier `Gate`
/// that turns about its local z axis (0° down with red, 90° up with green, over 5 s).
class Signal final : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> RedLight;
    engine::Ref<engine::GameObject> GreenLight;
    /// The object carrying the `FineTrigger` component; active only while red.
    engine::Ref<engine::GameObject> FineTrigger;
    engine::Ref<engine::GameObject> Gate;

    /// First enable: the red lamp goes off.
    void OnEnable() override;
    /// Red: red lamp on, green off, fine trigger armed, gate down.
    void Stop();
    /// Green: red lamp off, green on, fine trigger disarmed, gate up.
    void Go();

  private:
    bool enabledOnce_ = false;
};

/// The fine trigger of a red signal: fines the player's engine ("EngineCollider") once with
/// −100 XP and the banner "Signal Crossed \"-100XP", then removes itself from its object.
class FineTrigger : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    bool fired_ = false; // removal takes effect at the end of the frame
};
