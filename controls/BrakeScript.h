#pragma once
// A content marker carrying a brake limit value; it has no behaviour.
#include "engine/core/Component.h"

class BrakeScript : public engine::Behaviour {
  public:
    int BrakeLimitValue = 0;
};
