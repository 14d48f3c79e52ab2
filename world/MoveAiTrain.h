#pragma once
// A dummy AI train slid along world axes at constant speed while the stored setting
// "CanMoveAiTrain" reads 0 (it writes 0 when it starts). Several direction flags add up: each
// set flag moves the object towards the point 2.5 units along its axis, by at most
// Speed x frame time, so no single frame moves it more than 2.5 units per axis.
#include "engine/core/Component.h"

/// World-axis mover of a dummy AI train (see file comment).
class MoveAiTrain : public engine::Behaviour {
  public:
    bool MovingXPlus = false;
    bool MovingXMinus = false;
    bool MovingZPlus = false;
    bool MovingZMinus = false;
    /// Units per second along each set axis.
    float Speed = 0.0f;

    /// Stores CanMoveAiTrain = 0 and applies the physics layer rules of the trains.
    void Start() override;
    void Update() override;
};
