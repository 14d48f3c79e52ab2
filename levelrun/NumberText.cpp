/*
 * Turns numbers into display text; minutes and seconds are rounded separately, so 2 and 5.5 give
 * "2:06".
 */
#include "levelrun/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::string NumberText::Float(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string NumberText::MinutesSeconds(float minutes, float seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld", std::lround(minutes), std::lround(seconds));
    return buf;
}
