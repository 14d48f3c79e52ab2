#pragma once
// Keeps its object facing the world forward axis (+z) whatever its parent does.
#include "engine/core/Component.h"

class DummyLook : public engine::Behaviour {
  public:
    void Update() override;
};
