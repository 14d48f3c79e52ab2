/*
 * Guards the turning of outside JSON text into values. Parse first runs the nesting scan over the
 * raw text and builds the document only if that passes, so recursive work on nested values stays
 * within the limit. The number readers test a value's range before casting it. Nothing here keeps
 * state between calls.
 */
#include "engine/core/JsonReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

// The vectors start with one dummy entry, so size() is the number of open levels plus one, and
// back() is valid outside any bracket. With a limit of 2, the third nested '[' finds size() at 3
// and is refused. A limit below 1 counts as 1.
bool JsonReader::CheckDepth(std::string_view text, int depthLimit, std::string& why) {
    const size_t limit = static_cast<size_t>(std::max(depthLimit, 1));
    // Per open level (1-based): '{' or '[', and for objects the key whose value is being read.
    std::vector<char> kind(1, 0);
    std::vector<std::string_view> key(1);
    kind.reserve(limit + 1);
    key.reserve(limit + 1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const size_t start = i + 1;
            // Steps over the whole string so that brackets inside it are not counted; the
            // character after a backslash is skipped, so an escaped quote does not end it.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            if (i >= text.size()) return true; // unterminated: the parser says so
            if (kind.back() == '{') {
                size_t j = i + 1;
                while (j < text.size() && IsSpace(text[j]))
                    ++j;
                if (j < text.size() && text[j] == ':') key.back() = text.substr(start, i - start);
            }
        } else if (c == '{' || c == '[') {
            if (kind.size() > limit) {
                std::string field;
                // Looks outwards for the nearest object with a key, since arrays have none: for
                // {"a":[[ with limit 2, the second '[' is reported under 'a'.
                for (size_t d = kind.size(); d-- > 1;)
                    if (kind[d] == '{' && !key[d].empty()) {
                        field = "field '" + std::string(key[d].substr(0, 80)) + "'";
                        break;
                    }
                if (field.empty()) field = "the document";
                const auto line =
                    1 + std::count(text.begin(), text.begin() + static_cast<long>(i), '\n');
                why = "line " + std::to_string(line) + ": " + field + " nests deeper than " +
                      std::to_string(limit) +
                      " levels of arrays and objects (the limit for JSON read by the game); "
                      "flatten it";
                return false;
            }
            kind.push_back(c);
            key.emplace_back();
        } else if (c == '}' || c == ']') {
            // A stray closing bracket must not remove the dummy entry.
            if (kind.size() > 1) {
                kind.pop_back();
                key.pop_back();
            }
        }
    }
    return true;
}

bool JsonReader::FitsInt(double d) {
    // NaN fails the comparisons, infinities fail a bound, and 2.5 differs from its floor.
    return d >= -2147483648.0 && d <= 2147483647.0 && d == std::floor(d);
}

bool JsonReader::FitsFloat(double d) {
    return std::isfinite(d) &&
           std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

bool JsonReader::Int(const nlohmann::json& v, int& out) {
    // Tested first because is_number_integer() is also true for unsigned values:
    // 18446744073709551615 would read as -1 in that branch and pass.
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(i);
        return true;
    }
    if (v.is_number_float() && FitsInt(v.get<double>())) {
        out = static_cast<int>(v.get<double>());
        return true;
    }
    return false;
}

bool JsonReader::Float(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!FitsFloat(d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool JsonReader::Parse(std::string_view text, const std::string& label, nlohmann::json& out,
                       std::string& error, int depthLimit) {
    out = nullptr;
    std::string why;
    if (!CheckDepth(text, depthLimit, why)) {
        error = label + ": " + why;
        return false;
    }
    // The last argument turns exceptions off, so bad text yields a discarded value instead of a
    // throw.
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = label + ": not valid JSON (check brackets, commas and quotes)";
        return false;
    }
    out = std::move(doc);
    return true;
}

} // namespace engine
