#pragma once
// Re-parents its object under `Target` when it starts, keeping its world pose.
#include "cameras/CamController.h"
#include "engine/core/Transform.h"

class DriverView : public CamController {
  public:
    engine::Ref<engine::Transform> Target; ///< the new parent
    void Start() override;
};
