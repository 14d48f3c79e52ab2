#pragma once
// Easing curves: how a tween's progress (0 at the start, 1 at the end) maps onto the share of
// the change applied. Robert Penner's curves in their usual in / out / in-out forms, plus
// linear and a springy overshoot.
//
// Every curve gives 0 at t = 0 and 1 at t = 1; in between, elastic, back and spring curves go
// outside 0..1 on purpose (overshoot). All functions are pure and allocation free.
#include <optional>
#include <string_view>

namespace engine {

/// An easing curve. The integer codes are what content files store: keep them stable and add
/// new curves at the end.
enum class EaseType : int {
    Linear = 0,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInQuart,
    EaseOutQuart,
    EaseInOutQuart,
    EaseInQuint,
    EaseOutQuint,
    EaseInOutQuint,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
    EaseInExpo,
    EaseOutExpo,
    EaseInOutExpo,
    EaseInCirc,
    EaseOutCirc,
    EaseInOutCirc,
    EaseInElastic,
    EaseOutElastic,
    EaseInOutElastic,
    EaseInBack,
    EaseOutBack,
    EaseInOutBack,
    EaseInBounce,
    EaseOutBounce,
    EaseInOutBounce,
    Spring,
    Count ///< number of curves, not a curve
};

struct Easing {
    /// The curve's value at progress `t`. `t` is clamped to 0..1 first, so a caller never
    /// extrapolates a curve past its ends.
    static float Evaluate(EaseType type, float t);

    /// The curve's content name: "linear", "spring", or "ease" + In/Out/InOut + family, e.g.
    /// "easeInOutSine", "easeOutBounce". Returns "linear" for values outside the enumeration.
    static const char* Name(EaseType type);

    /// The curve of a content name. Matching ignores letter case, so "easeinoutsine" works too;
    /// an unknown name gives nothing (the caller reports it and picks a fallback).
    static std::optional<EaseType> FromName(std::string_view name);
};

} // namespace engine
