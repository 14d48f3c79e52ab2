/*
 * Computes the easing curves and translates between curve codes and their content names. Evaluate
 * clamps the progress and picks a formula; the in-out forms are mostly built from the matching in
 * curve through InOut, and the bounce, elastic and spring shapes have helpers of their own. Name
 * and FromName share one table, which Name indexes by the enum's integer code and FromName
 * searches from the front. Nothing here keeps state between calls.
 */
#include "engine/tween/Easing.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;
// Overshoot of the back curves; 1.70158 gives a 10 % overshoot, the customary amount.
constexpr float kBack = 1.70158f;
// About 2.595. The larger factor makes up for InOut halving the height of the curve, which would
// halve the overshoot too.
constexpr float kBackInOut = kBack * 1.525f;
// Period of the elastic curves as a share of the duration (longer for in-out, which spends
// half the time on each end).
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.3f * 1.5f;

// Four parabolas that meet at height 1. As 2.75 squared is 7.5625, the first reaches exactly 1 at
// t = 1 / 2.75. The second has its low point, 0.75, at 1.5 / 2.75 and is 0.5 / 2.75 wide on either
// side, which adds 0.25 and gives 1 again. Changing one constant alone opens a jump at a join.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    // The last bounce is 0.125 / 2.75 wide on either side: 0.015625 + 0.984375 = 1, so the curve
    // ends on 1.
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// The in-out curves mirror the in curve: the first half runs the in curve at double speed, the
// second half its point reflection.
template <class F> float InOut(F in, float t) {
    // With u * u as the in curve, t = 0.25 gives 0.5 * 0.25 = 0.125 and t = 0.75 gives 1 - 0.125 =
    // 0.875. The halves meet at 0.5 only if in(1) is 1.
    return t < 0.5f ? 0.5f * in(2.0f * t) : 1.0f - 0.5f * in(2.0f - 2.0f * t);
}

// Multiplies n - 1 times, so n must be at least 1; a smaller n returns t itself.
float InPow(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i)
        r *= t;
    return r;
}

float InElastic(float t, float period) {
    // The ends are returned outright because 2^-10 is not zero: at t = 0 the formula would leave a
    // small remainder.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // With the amplitude equal to the change, the phase shift is a quarter period.
    float s = period / 4.0f;
    float u = t - 1.0f;
    return -(std::exp2(10.0f * u) * std::sin((u - s) * kTwoPi / period));
}

// The same curve as 1 - InElastic(1 - t, kElasticPeriod), written out. Without the guard at the
// end, t = 1 would give about 1.0005.
float OutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = kElasticPeriod / 4.0f;
    return std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / kElasticPeriod) + 1.0f;
}

// Needs t within 0..1: above 1 the base of the power turns negative, and a negative base with the
// exponent 2.2 gives NaN.
float Spring(float t) {
    // A sine whose frequency rises with t, damped by (1 - t)^2.2 and scaled up early on so the
    // value overshoots and settles on 1.
    return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
           (1.0f + 1.2f * (1.0f - t));
}

struct NameEntry {
    EaseType type;
    const char* name;
};

// The order must be that of EaseType, because Name uses the code as an index.
constexpr NameEntry kNames[] = {
    {EaseType::Linear, "linear"},
    {EaseType::EaseInQuad, "easeInQuad"},
    {EaseType::EaseOutQuad, "easeOutQuad"},
    {EaseType::EaseInOutQuad, "easeInOutQuad"},
    {EaseType::EaseInCubic, "easeInCubic"},
    {EaseType::EaseOutCubic, "easeOutCubic"},
    {EaseType::EaseInOutCubic, "easeInOutCubic"},
    {EaseType::EaseInQuart, "easeInQuart"},
    {EaseType::EaseOutQuart, "easeOutQuart"},
    {EaseType::EaseInOutQuart, "easeInOutQuart"},
    {EaseType::EaseInQuint, "easeInQuint"},
    {EaseType::EaseOutQuint, "easeOutQuint"},
    {EaseType::EaseInOutQuint, "easeInOutQuint"},
    {EaseType::EaseInSine, "easeInSine"},
    {EaseType::EaseOutSine, "easeOutSine"},
    {EaseType::EaseInOutSine, "easeInOutSine"},
    {EaseType::EaseInExpo, "easeInExpo"},
    {EaseType::EaseOutExpo, "easeOutExpo"},
    {EaseType::EaseInOutExpo, "easeInOutExpo"},
    {EaseType::EaseInCirc, "easeInCirc"},
    {EaseType::EaseOutCirc, "easeOutCirc"},
    {EaseType::EaseInOutCirc, "easeInOutCirc"},
    {EaseType::EaseInElastic, "easeInElastic"},
    {EaseType::EaseOutElastic, "easeOutElastic"},
    {EaseType::EaseInOutElastic, "easeInOutElastic"},
    {EaseType::EaseInBack, "easeInBack"},
    {EaseType::EaseOutBack, "easeOutBack"},
    {EaseType::EaseInOutBack, "easeInOutBack"},
    {EaseType::EaseInBounce, "easeInBounce"},
    {EaseType::EaseOutBounce, "easeOutBounce"},
    {EaseType::EaseInOutBounce, "easeInOutBounce"},
    {EaseType::Spring, "spring"},
};
// Catches a curve added without a name, but not two entries in the wrong order.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(EaseType::Count));

// Changes only ASCII letters and does not depend on the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

} // namespace

float Easing::Evaluate(EaseType type, float t) {
    // Keeps the square roots and the power below within their domain. NaN fails both comparisons
    // and passes through.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    switch (type) {
    case EaseType::Linear:
        return t;

    case EaseType::EaseInQuad:
        return t * t;
    case EaseType::EaseOutQuad:
        // The same as 1 - (1 - t)^2: t = 0.5 gives 0.75.
        return t * (2.0f - t);
    case EaseType::EaseInOutQuad:
        return InOut([](float u) { return u * u; }, t);

    case EaseType::EaseInCubic:
        return InPow(t, 3);
    case EaseType::EaseOutCubic:
        return 1.0f - InPow(1.0f - t, 3);
    case EaseType::EaseInOutCubic:
        return InOut([](float u) { return InPow(u, 3); }, t);

    case EaseType::EaseInQuart:
        return InPow(t, 4);
    case EaseType::EaseOutQuart:
        return 1.0f - InPow(1.0f - t, 4);
    case EaseType::EaseInOutQuart:
        return InOut([](float u) { return InPow(u, 4); }, t);

    case EaseType::EaseInQuint:
        return InPow(t, 5);
    case EaseType::EaseOutQuint:
        return 1.0f - InPow(1.0f - t, 5);
    case EaseType::EaseInOutQuint:
        return InOut([](float u) { return InPow(u, 5); }, t);

    case EaseType::EaseInSine:
        return 1.0f - std::cos(t * kHalfPi);
    case EaseType::EaseOutSine:
        return std::sin(t * kHalfPi);
    case EaseType::EaseInOutSine:
        return 0.5f * (1.0f - std::cos(t * kPi));

    // The exponential curves jump to their exact end values at the ends: 2^-10 is not zero.
    case EaseType::EaseInExpo:
        // Only the start needs a guard: at t = 1 the exponent is 0 and the result is exactly 1.
        // The out curve is the other way round.
        return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
    case EaseType::EaseOutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case EaseType::EaseInOutExpo:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return InOut([](float u) { return std::exp2(10.0f * (u - 1.0f)); }, t);

    case EaseType::EaseInCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case EaseType::EaseOutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case EaseType::EaseInOutCirc:
        return InOut([](float u) { return 1.0f - std::sqrt(1.0f - u * u); }, t);

    case EaseType::EaseInElastic:
        return InElastic(t, kElasticPeriod);
    case EaseType::EaseOutElastic:
        return OutElastic(t);
    case EaseType::EaseInOutElastic:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return InOut([](float u) { return InElastic(u, kElasticInOutPeriod); }, t);

    case EaseType::EaseInBack:
        // Negative until t = 1.70158 / 2.70158, about 0.63, with its lowest value of -0.1 near t =
        // 0.42; that dip is the overshoot.
        return t * t * ((kBack + 1.0f) * t - kBack);
    case EaseType::EaseOutBack: {
        float u = t - 1.0f;
        return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
    }
    case EaseType::EaseInOutBack:
        return InOut([](float u) { return u * u * ((kBackInOut + 1.0f) * u - kBackInOut); }, t);

    case EaseType::EaseInBounce:
        return InBounce(t);
    case EaseType::EaseOutBounce:
        return OutBounce(t);
    case EaseType::EaseInOutBounce:
        // The second half is the out curve squeezed into 0.5..1: t = 0.75 gives 0.5 * 0.765625 +
        // 0.5, about 0.883.
        return t < 0.5f ? 0.5f * InBounce(2.0f * t) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;

    case EaseType::Spring:
        return Spring(t);

    case EaseType::Count:
        break;
    }
    // Count and codes outside the enumeration end up here and run linearly, which agrees with the
    // "linear" that Name returns for them.
    return t;
}

const char* Easing::Name(EaseType type) {
    int i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(EaseType::Count)) return "linear";
    return kNames[i].name;
}

std::optional<EaseType> Easing::FromName(std::string_view name) {
    for (const NameEntry& e : kNames)
        if (EqualNoCase(name, e.name)) return e.type;
    return std::nullopt;
}

} // namespace engine
