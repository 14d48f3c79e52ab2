#pragma once
// Keeps the (root) object that carries it across scene loads; nothing else.
#include "engine/core/Component.h"

/// Keep-alive marker.
class DontDestroy : public engine::Behaviour {
  public:
    void Awake() override;
};
