#pragma once
// The autopilot's driving decisions for one frame, as a pure function of what a careful driver
// sees: the speed, the limit shown on the HUD, the train's top speed, the next lower limit
// ahead and the distance to the next stop. No engine state is read here, so the rules can be
// tested on their own; `Autopilot` gathers the inputs and works the controls.
//
// Speeds are in the game's speed units (the HUD's numbers); `unitsPerMs` converts them to
// metres per second. Distances are metres along the train's heading.
#include <limits>

namespace autopilot {

/// What the planner looks at in one frame.
struct DriveInput {
    float speed = 0;         ///< current speed, speed units
    float unitsPerMs = 4.5f; ///< speed units per m/s (4.5 for trains 1 and 2, else 5)
    float limit = 50;        ///< limit in force (HUD), speed units
    float maxSpeed = 80;     ///< the train's top speed, speed units
    float nextLimit = 0;     ///< a lower limit ahead (speed units), 0 when none
    float nextLimitDistance = std::numeric_limits<float>::infinity(); ///< metres to it
    /// Metres from the engine's collider to the centre of the next stop's front trigger;
    /// infinity when there is no stop ahead, negative once past the centre.
    float stopDistance = std::numeric_limits<float>::infinity();
    float stopHalfLength = 8; ///< half the front trigger's length, metres
    /// Metres to a point where the train must stand (a red signal); infinity when none.
    float holdDistance = std::numeric_limits<float>::infinity();
    bool braking = false; ///< the brake is held now (its hold decision is sticky)
};

/// Fixed rules of a careful drive.
struct DriveTuning {
    float limitMargin = 4;      ///< speed units kept below the limit and the top speed
    float planDecel = 1.4f;     ///< m/s² assumed when planning a stop or a slow-down
    float creepSpeed = 7;       ///< speed units for the last metres into a platform
    float haltBelow = 10;       ///< a stop counts below this speed, speed units
    float brakeOver = 3;        ///< brake when this many units over the allowed speed
    float throttleGain = 0.08f; ///< throttle per speed unit short of the target
};

/// What to do with the controls this frame.
struct DriveCommand {
    float throttle = 0; ///< 0..1 (ignored while braking)
    bool brake = false; ///< hold the brake
    float target = 0;   ///< the speed aimed at, speed units (for the log and tests)
};

/// The highest speed (speed units) from which a train `distance` metres short of a point can
/// slow to `endSpeed` there at `decel` m/s².
float AllowedSpeed(float distance, float endSpeed, float decel, float unitsPerMs);

/// One frame's decision (see the file comment).
DriveCommand PlanDrive(const DriveInput& in, const DriveTuning& tune = {});

} // namespace autopilot
