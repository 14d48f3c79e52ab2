#pragma once
// The time service's text: day, month and year separated by "-", then "#", then hour, minute
// and second separated by ":" ("5-1-2027#23:59:58"). Date-times are seconds since
// 1970-01-01T00:00:00 of the service's clock (no zone).
#include <string>
#include <string_view>

namespace TimeText {

/// Longest text accepted, in bytes.
inline constexpr size_t kMaxBytes = 64;

/// Reads the service's text (surrounding spaces and line ends allowed). False, with `out`
/// untouched, unless there are exactly six decimal numbers in that form and they make a real
/// date (year 1 to 9999, the month's days) and time (0:0:0 to 23:59:59).
bool Parse(std::string_view text, double& out);
/// "2027-01-05T23:59:58" (to the nearest second).
std::string Format(double seconds);
/// Reads "2027-01-05T23:59:58" (as Format writes; a trailing "Z" is allowed).
bool ParseIso(std::string_view text, double& out);
/// The text made safe for a log line: control characters escaped, cut at 40 characters.
std::string Printable(std::string_view text);

} // namespace TimeText
