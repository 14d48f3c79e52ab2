#pragma once
// A track-side camera stand: a trigger volume whose first child is where the way camera
// stands. `wpIndex` is its place among its container's waypoints (set by the container).
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class WayPoint : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> CamRef; ///< the camera stand: the first child
    int wpIndex = 0;
    void Start() override;
};
