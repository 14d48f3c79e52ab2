#pragma once
// Hides an AI train when the scene starts, so that it waits until an Activator volume
// switches it on.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// Deactivates `Train` when it starts.
class ActivateAiTrain : public engine::Behaviour {
  public:
    /// The AI train to hide (a scene object; may be empty).
    engine::Ref<engine::GameObject> Train;

    void Start() override;
};
