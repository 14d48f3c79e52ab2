/*
 * Formats into a stack buffer with locale-independent std::to_chars, then appends.
 */
#include "frontend/FloatText.h"

#include <charconv>

void AppendFloat(std::string& out, float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}
