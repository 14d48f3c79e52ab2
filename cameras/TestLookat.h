#pragma once
// Turns its object to look at `TargetLook` every frame.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class TestLookat : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> TargetLook;
    void Update() override;
};
