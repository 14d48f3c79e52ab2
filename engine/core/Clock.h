#pragma once
// The wall clock the game reads: UTC and local date-time, and their text form.
//
// By default the clock follows the system clock. The headless runner switches it to simulated
// mode: it then starts at the system time of start-up (or a time a script sets) and runs on only
// as the runner advances it by each frame's real time, so scripted runs are repeatable. Times
// are seconds since 1970-01-01T00:00:00Z (fractions allowed). Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// A calendar date and time of day, without a zone.
struct DateTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0, minute = 0, second = 0;
    int millisecond = 0;
    int dayOfWeek = 4; // 0 = Sunday; 1970-01-01 was a Thursday
    int dayOfYear = 1; // 1..366
};

class Clock {
  public:
    /// Seconds since the epoch, UTC.
    static double UtcNow();
    /// The same, moved by the local zone's offset (the local wall time read as if it were UTC).
    static double LocalNow();
    static DateTime UtcDateTime() { return ToDateTime(UtcNow()); }
    static DateTime LocalDateTime() { return ToDateTime(LocalNow()); }
    /// Offset of the local time zone from UTC, in minutes (east positive).
    static int LocalOffsetMinutes();

    /// Sets the wall clock; in simulated mode it runs on from there as the runner advances it,
    /// otherwise it runs on with the system clock.
    static void SetUtc(double secondsSinceEpoch);
    static void SetLocalOffsetMinutes(int minutes);
    /// Moves the wall clock on (negative moves it back).
    static void Advance(double seconds);
    /// Simulated mode: the clock moves only through Advance/SetUtc (the runner advances it by
    /// each frame's real time). Entering it freezes the current time as the starting point.
    static void SetSimulated(bool simulated);
    static bool simulated();
    /// Back to the system clock and the system's zone.
    static void Reset();

    // ---- conversions ----
    static DateTime ToDateTime(double secondsSinceEpoch);
    /// Ignores dayOfWeek/dayOfYear; fields out of range roll over (month 13 is next January).
    static double FromDateTime(const DateTime& dt);
    /// Days since the epoch of a civil date (proleptic Gregorian).
    static int64_t DaysFromCivil(int year, int month, int day);
    /// "2027-01-05T23:59:58Z" (milliseconds when non-zero: "...58.250Z").
    static std::string FormatIso8601(double secondsSinceEpoch);
    /// Reads "YYYY-MM-DDTHH:MM:SS[.fff](Z|+HH:MM|-HH:MM)" or "YYYY-MM-DD"; false when malformed.
    static bool ParseIso8601(std::string_view text, double& secondsSinceEpoch);
};

} // namespace engine
