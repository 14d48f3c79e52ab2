/*
 * Stores one language's texts and cleans up names so that they can be compared. Normalise turns "
 * French " into "FRENCH".
 */
#include "frontend/Language.h"

#include <cctype>

namespace Localization {

Language::Language(std::string_view headerCell) : name(Normalise(headerCell)) {}

void Language::SetKeyValue(const std::string& key, const std::string& value) {
    keyValuePair.try_emplace(key, value);
}

const std::string& Language::ValueOfKey(const std::string& key) const {
    // Static, so the returned reference outlives the call when the key is missing.
    static const std::string kEmpty;
    auto it = keyValuePair.find(key);
    return it == keyValuePair.end() ? kEmpty : it->second;
}

std::string Language::Normalise(std::string_view s) {
    // The cast matters: std::isspace on a negative char, such as a UTF-8 byte, is undefined.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace Localization
