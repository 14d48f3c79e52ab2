#pragma once
// Number-to-text conversions used by the HUD and the log lines, written the way the game's
// texts show numbers: integers in plain decimal, floats in their shortest round-trip form
// without a trailing ".0" (120 → "120", 20.5 → "20.5").
#include <string>

struct NumberText {
    static std::string Float(float v);
    /// Minutes and seconds as "M:SS" (format "{0:0}:{1:00}"): each value rounded to a whole
    /// number, half away from zero; seconds with at least two digits.
    static std::string MinutesSeconds(float minutes, float seconds);
};
