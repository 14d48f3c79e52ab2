#pragma once
// Marks a coach and names its outside and inside passenger groups; no behaviour.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class TrainBogi : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> OustsidePaasengers; ///< waiting on the platform
    engine::Ref<engine::GameObject> InsidePassngers;    ///< seated in the coach
};
