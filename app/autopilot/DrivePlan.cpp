#include "app/autopilot/DrivePlan.h"

#include <algorithm>
#include <cmath>

namespace autopilot {

float AllowedSpeed(float distance, float endSpeed, float decel, float unitsPerMs) {
    const float end = std::max(0.0f, endSpeed) / unitsPerMs;
    const float d = std::max(0.0f, distance);
    return std::sqrt(end * end + 2.0f * decel * d) * unitsPerMs;
}

DriveCommand PlanDrive(const DriveInput& in, const DriveTuning& tune) {
    DriveCommand out;
    float target = std::max(0.0f, std::min(in.limit, in.maxSpeed) - tune.limitMargin);
    if (in.nextLimit > 0 && in.nextLimit < in.limit)
        target =
            std::min(target, AllowedSpeed(in.nextLimitDistance, in.nextLimit - tune.limitMargin,
                                          tune.planDecel, in.unitsPerMs));

    const float d = in.stopDistance;
    const bool inside = std::isfinite(d) && std::fabs(d) <= in.stopHalfLength;
    if (inside) {
        // In the front trigger: get under the halt speed; the stop zone does the rest.
        target = 0;
    } else if (std::isfinite(d) && d > 0) {
        // Aim to be down to creeping speed at the trigger's near edge (the halt counts the
        // moment the engine is inside below the halt speed); never plan below the creep speed
        // short of it, so a train that braked early still rolls in.
        const float aim = d - in.stopHalfLength;
        target = std::min(
            target, std::max(tune.creepSpeed,
                             AllowedSpeed(aim, tune.creepSpeed, tune.planDecel, in.unitsPerMs)));
    }
    // A red signal: slow so as to stand a few metres short of it, creeping the last stretch.
    const float h = in.holdDistance;
    const bool hold = std::isfinite(h) && h < 4;
    if (hold)
        target = 0;
    else if (std::isfinite(h))
        target = std::min(target, std::max(h > 12 ? tune.creepSpeed * 0.6f : 0.0f,
                                           AllowedSpeed(h - 4, 0, tune.planDecel, in.unitsPerMs)));
    out.target = target;

    if (hold)
        out.brake = in.speed > 0.2f;
    else if (inside)
        out.brake = in.speed >= tune.haltBelow - 1.5f;
    else if (in.braking)
        out.brake = in.speed > target + 0.5f; // hold the brake down to the target, not beyond
    else
        out.brake = in.speed > target + tune.brakeOver;

    if (!out.brake) out.throttle = std::clamp(tune.throttleGain * (target - in.speed), 0.0f, 1.0f);
    return out;
}

} // namespace autopilot
