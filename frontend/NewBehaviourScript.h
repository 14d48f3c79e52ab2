#pragma once
// Background fitter: stretches a sprite vertically so that it fills the main (orthographic)
// camera's view from top to bottom; x and z stay 1.
#include "engine/core/Component.h"

namespace engine {
class MeshRenderer;
}

/// Fits a background sprite to the camera height.
class NewBehaviourScript : public engine::Behaviour {
  public:
    /// The sprite (a textured quad renderer) on this object.
    engine::Ref<engine::MeshRenderer> sr;
    void Start() override;
};
