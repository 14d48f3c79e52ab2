#pragma once
// Track-side camera stands: each WayPoint is a trigger volume whose first child is where the
// way camera stands; the container lists its waypoints in child order.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <vector>

class WayPoint : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> CamRef;
    int wpIndex = 0;
    void Start() override;
};

class WayPointContainer : public engine::Behaviour {
public:
    std::vector<engine::Ref<WayPoint>> WayPoints;
    void Start() override;
};
