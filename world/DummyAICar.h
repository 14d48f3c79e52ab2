#pragma once
// A road car that follows a designer-made path: the children of PathGroup in child order are
// the points of a Catmull-Rom curve that a tween runs the car along in `time` seconds after
// `delay`, facing along it, linearly, once, looping or back and forth. The car parks at the
// first point when it starts and drives either at once (Auto) or on "StartMoving"; every
// StartMoving begins again from the first point.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

#include <vector>

/// Path-following road car (see file comment).
class DummyAICar : public engine::Behaviour {
  public:
    /// Parent whose children are the path points (a scene object).
    engine::Ref<engine::Transform> PathGroup;
    /// The path points, refilled from PathGroup when the car starts and on StartMoving.
    std::vector<engine::Ref<engine::Transform>> waypoints;
    /// Seconds for one run along the whole path.
    float time = 10.0f;
    /// Seconds before the run begins.
    float delay = 0.0f;
    engine::LoopType looptype = engine::LoopType::None;
    /// Kept for content; the car always faces along its path.
    bool orient = false;
    /// Drive as soon as the car starts, without a trigger.
    bool Auto = false;

    void Start() override;
    /// Parks the car at the first point again and starts the run over.
    void StartMoving();

  private:
    bool Park();
    void Drive();
    std::vector<engine::Transform*> points_; // reused for every run
};
