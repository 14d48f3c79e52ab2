#include "app/autopilot/DrivePlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using autopilot::AllowedSpeed;
using autopilot::DriveCommand;
using autopilot::DriveInput;
using autopilot::PlanDrive;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();

DriveInput Running(float speed, float stop = kInf, bool braking = false) {
    DriveInput in;
    in.speed = speed;
    in.stopDistance = stop;
    in.braking = braking;
    return in;
}
} // namespace

TEST(DrivePlan, AllowedSpeedFollowsTheStoppingCurve) {
    // v² = v_end² + 2·a·d, in m/s, reported in speed units.
    EXPECT_NEAR(AllowedSpeed(0, 6, 1.4f, 4.5f), 6, 1e-4);
    EXPECT_NEAR(AllowedSpeed(100, 0, 2, 5), std::sqrt(400.0f) * 5, 1e-3);
    EXPECT_NEAR(AllowedSpeed(-20, 6, 1.4f, 4.5f), 6, 1e-4); // past the point: the end speed
}

TEST(DrivePlan, DecisionsAlongADrive) {
    struct Case {
        const char* what;
        DriveInput in;
        bool brake;
        float minThrottle, maxThrottle;
        float maxTarget;
    };
    DriveInput slowZone = Running(46);
    slowZone.nextLimit = 20;
    slowZone.nextLimitDistance = 10;
    DriveInput fast = Running(20);
    fast.limit = 120;
    fast.maxSpeed = 60; // the train's top speed caps the target below a high limit
    DriveInput brakedEarly = Running(3, 30, false);
    const Case cases[] = {
        {"pulling away opens the throttle", Running(0), false, 0.9f, 1, 46},
        {"at the target the throttle is nearly closed", Running(46), false, 0, 0.05f, 46},
        {"a little over the target coasts", Running(48), false, 0, 0, 46},
        {"well over the limit brakes", Running(52), true, 0, 0, 46},
        {"a stop far ahead leaves the cruise alone", Running(46, 2000), false, 0, 0.05f, 46},
        {"a stop close ahead at cruise speed brakes", Running(46, 25), true, 0, 0, 36},
        {"a held brake stays on above the curve", Running(40, 25, true), true, 0, 0, 36},
        {"braked early: creep on to the platform", brakedEarly, false, 0.1f, 1, 40},
        {"inside the front trigger too fast: brake", Running(12, 2), true, 0, 0, 0},
        {"inside the front trigger slowly: let the halt happen", Running(5, -3), false, 0, 0, 0},
        {"a lower limit just ahead: slow down for it", slowZone, true, 0, 0, 29},
        {"top speed below the limit", fast, false, 0.9f, 1, 56},
    };
    for (const Case& c : cases) {
        const DriveCommand cmd = PlanDrive(c.in);
        EXPECT_EQ(cmd.brake, c.brake) << c.what;
        EXPECT_GE(cmd.throttle, c.minThrottle) << c.what;
        EXPECT_LE(cmd.throttle, c.maxThrottle) << c.what;
        EXPECT_LE(cmd.target, c.maxTarget) << c.what;
        if (cmd.brake) EXPECT_EQ(cmd.throttle, 0) << c.what;
    }
}

TEST(DrivePlan, AFollowedPlanHaltsInsideTheFrontTrigger) {
    // A crude train: full throttle accelerates at 0.7 m/s², coasting loses 0.3 m/s², the brake
    // works up from 1 to 3 m/s² over two seconds, as the game's wheels roughly do. Following
    // the plan from rest 900 m short, the train must be inside the 16 m trigger below the halt
    // speed at some moment, and never pass the trigger's far end.
    const float units = 4.5f, dt = 1.0f / 60;
    float v = 0, x = -900; // m/s; metres relative to the trigger centre
    float brakeTime = 0;
    bool braking = false, halted = false;
    for (int frame = 0; frame < 60 * 600 && !halted; ++frame) {
        DriveInput in = Running(v * units, -x, braking);
        const DriveCommand cmd = PlanDrive(in);
        braking = cmd.brake;
        brakeTime = braking ? brakeTime + dt : 0;
        float a = braking ? -std::min(3.0f, 1 + brakeTime) : cmd.throttle * 0.7f - 0.3f;
        v = std::max(0.0f, v + a * dt);
        x += v * dt;
        ASSERT_LT(x, 8) << "ran past the front trigger at frame " << frame;
        ASSERT_LE(v * units, 50) << "over the limit at frame " << frame;
        halted = std::fabs(x) <= 8 && v * units < 10;
    }
    EXPECT_TRUE(halted);
}
