/*
 * Checks the engine's easing curves against separately written reference equations. A table pairs
 * each curve type with its reference function, and one test walks that table at five progress
 * values, both on the unit curve and on a scaled one. Spring has no reference, so its own test
 * checks its ends and its overshoot. The last test runs over the whole enum for clamping and name
 * lookup. The references take time, start, change and duration, while the engine takes progress
 * alone, so the tests do the scaling.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using engine::EaseType;
using engine::Easing;

namespace {

// Robert Penner's equations in their published form f(t, b, c, d) (time, start, change,
// duration), written out independently of the engine's code, in double precision.
namespace penner {
constexpr double kPi = 3.14159265358979323846;
double linear(double t, double b, double c, double d) {
    return c * t / d + b;
}
double inQuad(double t, double b, double c, double d) {
    t /= d;
    return c * t * t + b;
}
double outQuad(double t, double b, double c, double d) {
    t /= d;
    return -c * t * (t - 2) + b;
}
// The in-out curves double the progress to run from 0 to 2, with each half covering half the
// change. A quarter of the way t is 0.5, giving 0.125 of the change; at three quarters t becomes
// 0.5 after the shift, giving 0.875.
double inOutQuad(double t, double b, double c, double d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t + b;
    t -= 1;
    return -c / 2 * (t * (t - 2) - 1) + b;
}
double inCubic(double t, double b, double c, double d) {
    t /= d;
    return c * t * t * t + b;
}
double outCubic(double t, double b, double c, double d) {
    // Shifting progress to run from -1 to 0 makes the cube rise to zero at the end. Halfway,
    // -0.125 + 1 gives 0.875.
    t = t / d - 1;
    return c * (t * t * t + 1) + b;
}
double inOutCubic(double t, double b, double c, double d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t + 2) + b;
}
double inQuart(double t, double b, double c, double d) {
    t /= d;
    return c * t * t * t * t + b;
}
double outQuart(double t, double b, double c, double d) {
    t = t / d - 1;
    // An even power loses the sign of the shifted time, so the whole term is negated, unlike in
    // the cubic and quintic forms. Halfway, -(0.0625 - 1) gives 0.9375.
    return -c * (t * t * t * t - 1) + b;
}
double inOutQuart(double t, double b, double c, double d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t + b;
    t -= 2;
    return -c / 2 * (t * t * t * t - 2) + b;
}
double inQuint(double t, double b, double c, double d) {
    t /= d;
    return c * t * t * t * t * t + b;
}
double outQuint(double t, double b, double c, double d) {
    t = t / d - 1;
    return c * (t * t * t * t * t + 1) + b;
}
double inOutQuint(double t, double b, double c, double d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t * t * t + 2) + b;
}
double inSine(double t, double b, double c, double d) {
    return -c * std::cos(t / d * (kPi / 2)) + c + b;
}
double outSine(double t, double b, double c, double d) {
    return c * std::sin(t / d * (kPi / 2)) + b;
}
double inOutSine(double t, double b, double c, double d) {
    return -c / 2 * (std::cos(kPi * t / d) - 1) + b;
}
double inExpo(double t, double b, double c, double d) {
    // The power never reaches zero: without this case the curve would start about 0.00098 of the
    // change away from b.
    return t == 0 ? b : c * std::pow(2, 10 * (t / d - 1)) + b;
}
double outExpo(double t, double b, double c, double d) {
    // The end needs the matching exact case, since 1 - 2^-10 stops just short of the full change.
    return t == d ? b + c : c * (-std::pow(2, -10 * t / d) + 1) + b;
}
double inOutExpo(double t, double b, double c, double d) {
    if (t == 0) return b;
    if (t == d) return b + c;
    t /= d / 2;
    if (t < 1) return c / 2 * std::pow(2, 10 * (t - 1)) + b;
    t -= 1;
    return c / 2 * (-std::pow(2, -10 * t) + 2) + b;
}
double inCirc(double t, double b, double c, double d) {
    t /= d;
    return -c * (std::sqrt(1 - t * t) - 1) + b;
}
double outCirc(double t, double b, double c, double d) {
    t = t / d - 1;
    return c * std::sqrt(1 - t * t) + b;
}
double inOutCirc(double t, double b, double c, double d) {
    t /= d / 2;
    if (t < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
    t -= 2;
    return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
}
// Elastic with the default amplitude (a = c) and period (0.3 d; 0.45 d for in-out).
double inElastic(double t, double b, double c, double d) {
    if (t == 0) return b;
    // The condition also normalises t, so the code below relies on this assignment having run.
    // Multiplying by d later turns t back into time units for the sine.
    if ((t /= d) == 1) return b + c;
    // Shifting by a quarter period puts the sine at -1 when t - 1 reaches 0, so the negated
    // product arrives at exactly the full change.
    const double p = d * 0.3, a = c, s = p / 4;
    t -= 1;
    return -(a * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
}
double outElastic(double t, double b, double c, double d) {
    if (t == 0) return b;
    if ((t /= d) == 1) return b + c;
    const double p = d * 0.3, a = c, s = p / 4;
    return a * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + c + b;
}
double inOutElastic(double t, double b, double c, double d) {
    if (t == 0) return b;
    if ((t /= d / 2) == 2) return b + c;
    // Time runs from 0 to 2 here. At t = 1 the sine is -1 in both branches, so the halves meet at
    // half the change.
    const double p = d * (0.3 * 1.5), a = c, s = p / 4;
    if (t < 1) {
        t -= 1;
        return -0.5 * (a * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
    }
    t -= 1;
    return a * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) * 0.5 + c + b;
}
double inBack(double t, double b, double c, double d) {
    // The s term pulls the curve below its start before it rises: halfway, 0.25 * (2.70158 * 0.5 -
    // 1.70158) is about -0.088 of the change.
    const double s = 1.70158;
    t /= d;
    return c * t * t * ((s + 1) * t - s) + b;
}
double outBack(double t, double b, double c, double d) {
    const double s = 1.70158;
    t = t / d - 1;
    return c * (t * t * ((s + 1) * t + s) + 1) + b;
}
double inOutBack(double t, double b, double c, double d) {
    const double s = 1.70158 * 1.525;
    t /= d / 2;
    if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
    t -= 2;
    return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}
double outBounce(double t, double b, double c, double d) {
    t /= d;
    if (t < 1 / 2.75) return c * (7.5625 * t * t) + b;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return c * (7.5625 * t * t + .75) + b;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return c * (7.5625 * t * t + .9375) + b;
    }
    t -= 2.625 / 2.75;
    return c * (7.5625 * t * t + .984375) + b;
}
// Plays the out-bounce backwards and subtracts it from the change. The inner call starts from 0 so
// that b is added just once; halfway, 1 - 0.765625 gives 0.234375.
double inBounce(double t, double b, double c, double d) {
    return c - outBounce(d - t, 0, c, d) + b;
}
double inOutBounce(double t, double b, double c, double d) {
    // Each half runs a complete bounce at double speed and half height; the second adds half the
    // change to carry on from the first.
    if (t < d / 2) return inBounce(t * 2, 0, c, d) * .5 + b;
    return outBounce(t * 2 - d, 0, c, d) * .5 + c * .5 + b;
}
} // namespace penner

// Pairs an engine curve with its reference; the plain function pointer fits because every
// reference shares one signature.
struct Curve {
    EaseType type;
    double (*reference)(double, double, double, double);
};

const Curve kCurves[] = {
    {EaseType::Linear, penner::linear},
    {EaseType::EaseInQuad, penner::inQuad},
    {EaseType::EaseOutQuad, penner::outQuad},
    {EaseType::EaseInOutQuad, penner::inOutQuad},
    {EaseType::EaseInCubic, penner::inCubic},
    {EaseType::EaseOutCubic, penner::outCubic},
    {EaseType::EaseInOutCubic, penner::inOutCubic},
    {EaseType::EaseInQuart, penner::inQuart},
    {EaseType::EaseOutQuart, penner::outQuart},
    {EaseType::EaseInOutQuart, penner::inOutQuart},
    {EaseType::EaseInQuint, penner::inQuint},
    {EaseType::EaseOutQuint, penner::outQuint},
    {EaseType::EaseInOutQuint, penner::inOutQuint},
    {EaseType::EaseInSine, penner::inSine},
    {EaseType::EaseOutSine, penner::outSine},
    {EaseType::EaseInOutSine, penner::inOutSine},
    {EaseType::EaseInExpo, penner::inExpo},
    {EaseType::EaseOutExpo, penner::outExpo},
    {EaseType::EaseInOutExpo, penner::inOutExpo},
    {EaseType::EaseInCirc, penner::inCirc},
    {EaseType::EaseOutCirc, penner::outCirc},
    {EaseType::EaseInOutCirc, penner::inOutCirc},
    {EaseType::EaseInElastic, penner::inElastic},
    {EaseType::EaseOutElastic, penner::outElastic},
    {EaseType::EaseInOutElastic, penner::inOutElastic},
    {EaseType::EaseInBack, penner::inBack},
    {EaseType::EaseOutBack, penner::outBack},
    {EaseType::EaseInOutBack, penner::inOutBack},
    {EaseType::EaseInBounce, penner::inBounce},
    {EaseType::EaseOutBounce, penner::outBounce},
    {EaseType::EaseInOutBounce, penner::inOutBounce},
};
// Adding an enum value before Count without a row in the table stops the build.
static_assert(std::size(kCurves) + 1 == static_cast<size_t>(EaseType::Count),
              "every curve but spring has a reference");

} // namespace

TEST(Easing, EveryPennerCurveMatchesThePublishedEquationsAtQuarterSteps) {
    for (const Curve& c : kCurves) {
        // These steps are exact in binary, so narrowing to float gives both sides the same input.
        // They hit both ends, the middle and a point inside each half.
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            SCOPED_TRACE(std::string(Easing::Name(c.type)) + " at t=" + std::to_string(t));
            // Over a duration of 1 and a change of 1, and over another start, change and
            // duration, which the unit curve must reproduce by scaling.
            EXPECT_NEAR(Easing::Evaluate(c.type, static_cast<float>(t)), c.reference(t, 0, 1, 1),
                        2e-6);
            // The negative change also covers falling values: linear at 0.5 must give 3 - 4 = -1,
            // with the reference called at time 1.25. The tolerance is wider because the change
            // multiplies the float error by 8.
            const double b = 3.0, change = -8.0, d = 2.5;
            EXPECT_NEAR(b + change * Easing::Evaluate(c.type, static_cast<float>(t)),
                        c.reference(t * d, b, change, d), 2e-5);
        }
    }
}

// The start must be exact, while the end may differ by rounding. Sampling 101 points finds the
// peak, which must pass the target by less than half the change.
TEST(Easing, SpringStartsAndEndsExactlyAndOvershootsOnTheWay) {
    EXPECT_EQ(Easing::Evaluate(EaseType::Spring, 0.0f), 0.0f);
    EXPECT_NEAR(Easing::Evaluate(EaseType::Spring, 1.0f), 1.0f, 1e-6);
    float peak = 0.0f;
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, Easing::Evaluate(EaseType::Spring, i / 100.0f));
    EXPECT_GT(peak, 1.0f);
    EXPECT_LT(peak, 1.5f);
}

TEST(Easing, ProgressOutsideZeroToOneIsClampedAndNamesRoundTrip) {
    // Relies on the enum values running without gaps from 0 to Count - 1; spring is included here.
    for (int i = 0; i < static_cast<int>(EaseType::Count); ++i) {
        const auto type = static_cast<EaseType>(i);
        SCOPED_TRACE(Easing::Name(type));
        EXPECT_EQ(Easing::Evaluate(type, -0.5f), Easing::Evaluate(type, 0.0f));
        EXPECT_EQ(Easing::Evaluate(type, 7.0f), Easing::Evaluate(type, 1.0f));
        EXPECT_EQ(Easing::FromName(Easing::Name(type)), type);
    }
    // Lookup ignores letter case, and an unknown name gives an empty result instead of a default
    // curve.
    EXPECT_EQ(Easing::FromName("EASEOUTEXPO"), EaseType::EaseOutExpo);
    EXPECT_FALSE(Easing::FromName("easeOutWobble").has_value());
}
