/*
 * Supplies the current time as seconds since 1970 in UTC, and converts such times to and from
 * calendar fields and ISO 8601 text. The time comes from the system clock plus an offset, or from
 * a stored value that moves when SetUtc or Advance is called. Local time adds a zone offset, taken
 * from the system unless one was set. Formatting and parsing both go through DateTime and the day
 * count functions.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {
struct ClockState {
    bool simulated = false;
    double simulatedNow = 0; // simulated mode: the current time
    double systemOffset = 0; // system mode: added to the system clock by SetUtc/Advance
    bool zoneSet = false;
    int zoneMinutes = 0;
};
ClockState& S() {
    static ClockState s;
    return s;
}
double SystemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
int SystemZoneMinutes() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is in seconds east of UTC and includes daylight saving time in force now: 3600
    // becomes 60.
    return static_cast<int>(local.tm_gmtoff / 60);
}
} // namespace

double Clock::UtcNow() {
    auto& s = S();
    return s.simulated ? s.simulatedNow : SystemNow() + s.systemOffset;
}

double Clock::LocalNow() {
    return UtcNow() + LocalOffsetMinutes() * 60.0;
}

int Clock::LocalOffsetMinutes() {
    auto& s = S();
    return s.zoneSet ? s.zoneMinutes : SystemZoneMinutes();
}

// In system mode the difference is stored rather than the time, so the clock runs on from t.
void Clock::SetUtc(double t) {
    auto& s = S();
    if (s.simulated)
        s.simulatedNow = t;
    else
        s.systemOffset = t - SystemNow();
}

void Clock::SetLocalOffsetMinutes(int minutes) {
    S().zoneSet = true;
    S().zoneMinutes = minutes;
}

void Clock::Advance(double seconds) {
    auto& s = S();
    if (s.simulated)
        s.simulatedNow += seconds;
    else
        s.systemOffset += seconds;
}

void Clock::SetSimulated(bool sim) {
    auto& s = S();
    if (sim == s.simulated) return;
    // Read before the mode changes, because UtcNow depends on it. Both branches then carry this
    // time over, so the clock does not jump.
    double now = UtcNow();
    s.simulated = sim;
    if (sim)
        s.simulatedNow = now;
    else
        s.systemOffset = now - SystemNow();
}

bool Clock::simulated() {
    return S().simulated;
}

void Clock::Reset() {
    // Drops the simulated mode, the offset and the set zone together.
    S() = ClockState{};
}

int64_t Clock::DaysFromCivil(int y, int m, int d) {
    // Howard Hinnant's days_from_civil.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Shifts the count so that 1970-01-01 is day 0. That date has era 4, yoe 369, doy 306 and doe
    // 135080, and 584388 + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

DateTime Clock::ToDateTime(double t) {
    const double whole = std::floor(t);
    int64_t secs = static_cast<int64_t>(whole);
    int ms = static_cast<int>(std::lround((t - whole) * 1000.0));
    // Rounding can reach a full second: 1.9996 gives 1000 ms, which becomes 2 s and 0 ms.
    if (ms >= 1000) {
        ms -= 1000;
        ++secs;
    }
    // Rounds down so that times before 1970 keep a positive remainder: -1 is day -1 with 86399 s
    // left, or 23:59:59.
    int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
    int64_t rem = secs - days * 86400;
    DateTime dt;
    dt.hour = static_cast<int>(rem / 3600);
    dt.minute = static_cast<int>(rem % 3600 / 60);
    dt.second = static_cast<int>(rem % 60);
    dt.millisecond = ms;
    // The remainder may be as low as -6, and adding 11 (7 + 4) makes it positive and applies the
    // Thursday start. Day -1 gives 10 % 7 = 3, a Wednesday.
    dt.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7); // day 0 was a Thursday (4)
    // Howard Hinnant's civil_from_days.
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months since March, 0 to 11. Day 306 of such a year gives 10, which is January, and the year
    // below is then raised by one.
    const int64_t mp = (5 * doy + 2) / 153;
    dt.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    dt.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    dt.year = static_cast<int>(yoe + era * 400 + (dt.month <= 2));
    dt.dayOfYear = static_cast<int>(days - DaysFromCivil(dt.year, 1, 1) + 1);
    return dt;
}

double Clock::FromDateTime(const DateTime& dt) {
    // Months outside 1..12 carry into the year: month 13 is January of the next year, month 0
    // December of the one before. Days are simply added, so January 32 is February 1.
    int y = dt.year, m = dt.month - 1;
    y += m >= 0 ? m / 12 : (m - 11) / 12;
    m = ((m % 12) + 12) % 12;
    const int64_t days = DaysFromCivil(y, m + 1, 1) + (dt.day - 1);
    return static_cast<double>(days * 86400 + dt.hour * 3600LL + dt.minute * 60LL + dt.second) +
           dt.millisecond / 1000.0;
}

std::string Clock::FormatIso8601(double t) {
    DateTime d = ToDateTime(t);
    char buf[40];
    // Milliseconds are written when they are not zero, so whole seconds give the shorter form.
    if (d.millisecond)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", d.year, d.month,
                      d.day, d.hour, d.minute, d.second, d.millisecond);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", d.year, d.month, d.day,
                      d.hour, d.minute, d.second);
    return buf;
}

namespace {
bool Digits(std::string_view s, size_t at, size_t n, int& out) {
    // Checked first so that the loop cannot read past the end. On failure, out may hold a partial
    // number.
    if (at + n > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}
int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}
} // namespace

// Accepts a date alone or a date with time, optional fraction and optional zone. A time without a
// zone is read as UTC. When parsing fails, out is left unchanged.
bool Clock::ParseIso8601(std::string_view s, double& out) {
    DateTime d;
    // The length test comes before s[4] and s[7] are read, and the order of these conditions
    // matters for that reason.
    if (!Digits(s, 0, 4, d.year) || s.size() < 10 || s[4] != '-' || s[7] != '-' ||
        !Digits(s, 5, 2, d.month) || !Digits(s, 8, 2, d.day))
        return false;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month))
        return false;
    double zoneSeconds = 0;
    if (s.size() > 10) {
        if ((s[10] != 'T' && s[10] != ' ') || s.size() < 19 || s[13] != ':' || s[16] != ':' ||
            !Digits(s, 11, 2, d.hour) || !Digits(s, 14, 2, d.minute) || !Digits(s, 17, 2, d.second))
            return false;
        // Second 60 is allowed for leap seconds, and FromDateTime carries it into the next minute.
        if (d.hour > 23 || d.minute > 59 || d.second > 60) return false;
        size_t i = 19;
        double frac = 0;
        if (i < s.size() && s[i] == '.') {
            double scale = 0.1;
            size_t start = ++i;
            // The fraction is summed apart from DateTime, so digits finer than a millisecond count
            // too: ".25" gives 0.2 + 0.05. A point without digits is refused.
            for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10)
                frac += (s[i] - '0') * scale;
            if (i == start) return false;
        }
        if (i < s.size()) {
            if (s[i] == 'Z' && i + 1 == s.size()) {
                // UTC
            } else if ((s[i] == '+' || s[i] == '-') && s.size() == i + 6 && s[i + 3] == ':') {
                int zh, zm;
                if (!Digits(s, i + 1, 2, zh) || !Digits(s, i + 4, 2, zm)) return false;
                // A zone ahead of UTC is positive here and subtracted below: 12:00+02:00 gives
                // 7200 s and so 10:00 UTC.
                zoneSeconds = (zh * 3600.0 + zm * 60.0) * (s[i] == '+' ? 1 : -1);
            } else {
                return false;
            }
        }
        out = FromDateTime(d) + frac - zoneSeconds;
        return true;
    }
    out = FromDateTime(d);
    return true;
}

} // namespace engine
