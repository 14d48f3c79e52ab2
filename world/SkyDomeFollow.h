#pragma once
// Keeps the sky dome centred on the camera that draws (in x and z), so a line several
// kilometres long stays under the dome wherever the train is. The dome keeps its height.
#include "engine/core/Component.h"

/// Moves its object over the main camera every frame (see file comment).
class SkyDomeFollow : public engine::Behaviour {
  public:
    void LateUpdate() override;
};
