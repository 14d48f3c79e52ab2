/*
 * Fetches a caption through one installed function pointer, falling back to the caller's English
 * text, and fills its "{}" places from left to right.
 */
#include "engine/ui/GameTexts.h"

namespace engine {

namespace {
GameTexts::Lookup& Installed() {
    static GameTexts::Lookup lookup = nullptr;
    return lookup;
}
} // namespace

void GameTexts::SetLookup(Lookup lookup) {
    Installed() = lookup;
}

std::string GameTexts::Get(const std::string& key, std::string_view english) {
    if (Lookup lookup = Installed()) {
        const std::string& text = lookup(key);
        if (!text.empty()) return text;
    }
    return std::string(english);
}

std::string GameTexts::Format(const std::string& key, std::string_view english,
                              std::initializer_list<std::string_view> values) {
    std::string text = Get(key, english);
    size_t at = 0;
    for (std::string_view value : values) {
        at = text.find("{}", at);
        if (at == std::string::npos) break;
        text.replace(at, 2, value);
        // Steps past the inserted value, so a "{}" inside it is not filled by the next one.
        at += value.size();
    }
    return text;
}

} // namespace engine
