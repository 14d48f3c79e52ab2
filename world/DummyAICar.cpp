/*
 * Park rebuilds the point list and puts the car on the first point, then Drive hands the same
 * points to a tween that does all further movement, so nothing here runs per frame. Drive relies
 * on Park having succeeded, and both ways of starting keep that order.
 */
#include "world/DummyAICar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;

bool DummyAICar::Park() {
    waypoints.clear();
    if (Transform* group = PathGroup.live())
        for (Transform* t : group->children())
            waypoints.emplace_back(t);
    // Without points the car stays where it stands, and the false result keeps Drive from starting
    // a tween on an empty path.
    if (waypoints.empty()) {
        Log::Warning(gameObject()->path() +
                     ": DummyAICar has no path points; give PathGroup children to drive along");
        return false;
    }
    transform()->setPosition(waypoints[0]->position());
    return true;
}

void DummyAICar::Drive() {
    points_.clear();
    for (const auto& w : waypoints)
        points_.push_back(w.live());
    // A second run on the same car replaces the first, never runs beside it.
    Tween::Stop(gameObject());
    Tween::MoveAlongPath(
        gameObject(), points_, time,
        {.delay = delay, .ease = EaseType::Linear, .loopType = looptype, .orientToPath = true});
}

void DummyAICar::Start() {
    // Park is tested first so that the car is parked even when Auto is off.
    if (Park() && Auto) Drive();
}

void DummyAICar::StartMoving() {
    if (Park()) Drive();
}

ENGINE_REGISTER_TYPE(DummyAICar, engine::Behaviour) {
    type.field("PathGroup", &DummyAICar::PathGroup)
        .field("waypoints", &DummyAICar::waypoints)
        .field("time", &DummyAICar::time)
        .field("delay", &DummyAICar::delay)
        .field("looptype", &DummyAICar::looptype)
        .field("orient", &DummyAICar::orient)
        .field("Auto", &DummyAICar::Auto)
        .method("StartMoving", &DummyAICar::StartMoving);
}
