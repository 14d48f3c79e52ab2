#pragma once
// Hides a second AI train when the scene starts, like ActivateAiTrain.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// Deactivates `ThisTrainObj` when it starts.
class MoAiTrain2 : public engine::Behaviour {
  public:
    /// The AI train to hide (a scene object; may be empty).
    engine::Ref<engine::GameObject> ThisTrainObj;

    void Start() override;
};
