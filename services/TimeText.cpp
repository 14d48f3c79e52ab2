/*
 * Converts between date-time text and seconds. Both readers trim the text, split it with Numbers
 * and hand the six values to Make, which checks the ranges and does the arithmetic; they differ in
 * separators and in whether day or year comes first.
 */
#include "services/TimeText.h"

#include "engine/core/Clock.h"

#include <cmath>
#include <cstdio>

namespace TimeText {

namespace {

std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

/// Splits `s` at `sep` into exactly `n` decimal numbers of 1 to `maxDigits` digits.
bool Numbers(std::string_view s, char sep, int n, int maxDigits, int* out) {
    int count = 0;
    size_t from = 0;
    for (;;) {
        const size_t at = s.find(sep, from);
        const std::string_view piece =
            s.substr(from, at == std::string_view::npos ? s.size() - from : at - from);
        if (count == n || piece.empty() || static_cast<int>(piece.size()) > maxDigits) return false;
        int v = 0;
        for (char c : piece) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        out[count++] = v;
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return count == n;
}

// `month` must be 1 to 12, as it indexes the table. 2028 and 2000 are leap years, 2100 is not.
int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The month is checked before DaysInMonth uses it. Hour, minute and second need no lower bound
// because Numbers yields no negatives. Example: 1970-01-02 01:00:00 gives 86400 + 3600 = 90000.
bool Make(int year, int month, int day, int hour, int minute, int second, double& out) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    if (day < 1 || day > DaysInMonth(year, month)) return false;
    if (hour > 23 || minute > 59 || second > 59) return false;
    out = static_cast<double>(engine::Clock::DaysFromCivil(year, month, day)) * 86400.0 +
          hour * 3600.0 + minute * 60.0 + second;
    return true;
}

} // namespace

bool Parse(std::string_view text, double& out) {
    // Measured before trimming, so surrounding spaces count towards the limit.
    if (text.size() > kMaxBytes) return false;
    text = Trim(text);
    const size_t hash = text.find('#');
    if (hash == std::string_view::npos || text.find('#', hash + 1) != std::string_view::npos)
        return false;
    int date[3], time[3];
    if (!Numbers(text.substr(0, hash), '-', 3, 4, date)) return false;
    if (!Numbers(text.substr(hash + 1), ':', 3, 2, time)) return false;
    // The text is day first, so the date parts are passed in reverse.
    return Make(date[2], date[1], date[0], time[0], time[1], time[2], out);
}

std::string Format(double seconds) {
    // Rounding before the split lets the carry run through: 23:59:59.6 becomes 00:00:00 of the
    // next day.
    const engine::DateTime dt = engine::Clock::ToDateTime(std::floor(seconds + 0.5));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", dt.year, dt.month, dt.day,
                  dt.hour, dt.minute, dt.second);
    return buf;
}

bool ParseIso(std::string_view text, double& out) {
    text = Trim(text);
    // The "Z" is just dropped; no zone conversion takes place.
    if (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
    if (text.size() != 19 || text[10] != 'T') return false;
    int date[3], time[3];
    if (!Numbers(text.substr(0, 10), '-', 3, 4, date)) return false;
    if (!Numbers(text.substr(11), ':', 3, 2, time)) return false;
    return Make(date[0], date[1], date[2], time[0], time[1], time[2], out);
}

std::string Printable(std::string_view text) {
    std::string out;
    // The cut applies to the input, before escaping, so the result can be longer than 40: a line
    // feed alone turns into the four characters \x0a.
    for (char c : text.substr(0, 40)) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters without this cast.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    if (text.size() > 40) out += "...";
    return out;
}

} // namespace TimeText
