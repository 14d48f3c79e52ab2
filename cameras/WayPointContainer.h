#pragma once
// Lists the WayPoint of each child in child order when it starts and numbers them 0, 1, ...
// The track tracker reads the list, so the container must start first.
#include "cameras/WayPoint.h"
#include "engine/core/Component.h"

#include <vector>

class WayPointContainer : public engine::Behaviour {
  public:
    std::vector<engine::Ref<WayPoint>> WayPoints;
    void Start() override;
};
