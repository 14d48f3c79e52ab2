#pragma once
// On every driven wheel body of a train: turns the level controller's throttle (`Accel`) and
// brake (`Breaking`) into torque, mass and linear drag every physics step, and obeys the
// freeze messages of station stops and crashes. A wheel marked `isCustomAI` ignores the
// controller and runs a fixed drive (AI trains).
//
// Units: torque in newton metres about the wheel's own x axis; drag per second (the body's
// velocity is scaled by max(0, 1 − drag × step) every fixed step); mass in kilograms.
#include "engine/core/Component.h"

namespace engine {
class Rigidbody;
}
class TrainController;
class TrainSelfControll;

class MoveTrain : public engine::Behaviour {
  public:
    float TrainSpeed = 0;                    ///< torque applied this step
    engine::Ref<TrainController> Controller; ///< the level controller ("GameManager")
    engine::Ref<TrainSelfControll> Scont;    ///< set by the train's TrainSelfControll
    bool CanDrive = false;                   ///< this wheel may receive torque
    int power = 80; ///< torque per unit of throttle: 80, or 40 for trains 1 and 2
    bool isCustomAI = false;
    engine::Ref<engine::Rigidbody> rb; ///< the wheel's own body

    void OnEnable() override;
    void FixedUpdate() override;

    /// Stops the wheel and locks its rotation (station stops, the level opening).
    void FreezTrain();
    /// Removes every constraint.
    void unFreezTrain();
    /// Heavy linear and angular drag after a crash.
    void LimitedFreez();

    /// The physics layer rules every wheel applies again (layers 0, 8 and 10).
    static void ApplyLayerRules();
};
