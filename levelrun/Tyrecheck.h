#pragma once
// On a free-running wheel body: caps its spin at 50 rad/s and applies the wheel layer rules.
#include "engine/core/Component.h"

class Tyrecheck : public engine::Behaviour {
  public:
    void OnEnable() override;
};
