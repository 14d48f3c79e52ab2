#pragma once
// One language column of the text table: its name and its key-to-text map.
#include <string>
#include <string_view>
#include <unordered_map>

namespace Localization {

/// One language of the text table (a value type owned by the TextReader).
class Language {
  public:
    /// The header cell, upper case and trimmed of surrounding white space ("FRENCH").
    std::string name;
    /// Key to text, exactly as the table cell stands.
    std::unordered_map<std::string, std::string> keyValuePair;

    Language() = default;
    /// Takes the raw header cell and normalises it into `name`.
    explicit Language(std::string_view headerCell);
    /// Adds key → value; a key that already has a text keeps its first one.
    void SetKeyValue(const std::string& key, const std::string& value);
    /// This language's text for the key, or the empty string when the key is missing. The
    /// reference stays valid until the table changes.
    const std::string& ValueOfKey(const std::string& key) const;
    /// `s` trimmed of surrounding white space and upper-cased (ASCII letters).
    static std::string Normalise(std::string_view s);
};

} // namespace Localization
