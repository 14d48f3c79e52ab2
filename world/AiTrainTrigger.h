#pragma once
// A trigger volume on the line that acts on one AI train, decided by the name of the collider
// that enters: the player's "EngineCollider" wakes the train at an Activator (and turns the
// signal red), the train's "AIFront" at a Destroyer removes it, and its "AIBack" at a
// CrossTrigger (its last car is past) turns the signal green, sends the second train and
// swaps the two extra track pieces' colliders. It keeps no once-only state.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

/// What an AiTrainTrigger volume does.
enum class TriggerType : int { Activator = 0, Destroyer = 1, CrossTrigger = 2 };

/// AI train volume (see file comment). References are to objects of the same scene.
class AiTrainTrigger : public engine::Behaviour {
  public:
    /// The AI train this volume acts on.
    engine::Ref<engine::GameObject> Train;
    /// Optional signal told "Stop" / "Go" (only while it is active in the scene).
    engine::Ref<engine::GameObject> Signal;
    TriggerType type = TriggerType::Activator;
    /// Optional second AI train sent "StartTrain" once the first has crossed.
    engine::Ref<engine::GameObject> SecAITrain;
    /// Empty, or two track pieces: [0] gets its colliders enabled, [1] disabled, on crossing.
    std::vector<engine::Ref<engine::GameObject>> ExtraTracks;

    void OnTriggerEnter(engine::Collider& other) override;
};
