#pragma once
// Texts that code builds (key lists, status lines) in the player's language. The game's
// language service installs its lookup (key -> text of the current language, empty when it
// has none); without a lookup, with no text table loaded, or for a key the table lacks, the
// English text the caller gives is used, so a screen never shows an empty caption.
//
// Texts built by code read this when they are built or shown; texts in scenes follow the
// language through their observers instead.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class GameTexts {
  public:
    /// Key -> text in the current language, or an empty string when there is none. The
    /// returned reference must stay valid until the next call.
    using Lookup = const std::string& (*)(const std::string& key);

    /// Installs the language service's lookup (null removes it). Called once at start-up.
    static void SetLookup(Lookup lookup);
    /// The text of `key` in the current language, or `english` when there is none.
    static std::string Get(const std::string& key, std::string_view english);
    /// Get(key, english) with its "{}" places filled by `values` in order (a language may
    /// not reorder them; a place without a value stays "{}").
    static std::string Format(const std::string& key, std::string_view english,
                              std::initializer_list<std::string_view> values);
};

} // namespace engine
