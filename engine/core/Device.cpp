/*
 * Keeps the device facts in one function-static record that fills itself from the environment the
 * first time it is reached. The getters and setters go through S(), so a setter also triggers that
 * first read and then replaces what was read; a later read cannot undo it. Reset empties the
 * record, loaded flag included, which makes the next access read the environment afresh.
 */
#include "engine/core/Device.h"

#include <algorithm>
#include <cstdlib>
#include <sys/utsname.h>

namespace engine {

namespace {
struct DeviceState {
    bool loaded = false;
    std::string language, arch;
    std::vector<std::string> installed;
};
DeviceState& S() {
    static DeviceState s;
    if (!s.loaded) {
        s.loaded = true;
        // LC_ALL beats LC_MESSAGES, which beats LANG; a variable set to nothing counts as unset.
        // With none of them set the language comes out as English.
        const char* loc = std::getenv("LC_ALL");
        if (!loc || !*loc) loc = std::getenv("LC_MESSAGES");
        if (!loc || !*loc) loc = std::getenv("LANG");
        s.language = Device::LanguageFromLocale(loc ? loc : "");
        utsname u{};
        s.arch = uname(&u) == 0 ? u.machine : "unknown";
    }
    return s;
}
} // namespace

const std::string& Device::language() {
    return S().language;
}
void Device::SetLanguage(std::string name) {
    S().language = std::move(name);
}
const std::string& Device::arch() {
    return S().arch;
}
void Device::SetArch(std::string a) {
    S().arch = std::move(a);
}

bool Device::IsInstalled(std::string_view name) {
    const auto& v = S().installed;
    return std::find(v.begin(), v.end(), name) != v.end();
}

void Device::AddInstalled(std::string name) {
    if (!IsInstalled(name)) S().installed.push_back(std::move(name));
}

const std::vector<std::string>& Device::installed() {
    return S().installed;
}

void Device::Reset() {
    S() = DeviceState{};
}

std::string Device::LanguageFromLocale(std::string_view loc) {
    struct Entry {
        const char* code;
        const char* name;
    };
    // The codes of the languages a text table is likely to carry; Chinese needs the region.
    static const Entry kTable[] = {
        {"zh_TW", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh", "ChineseSimplified"},
        {"en", "English"},
        {"fr", "French"},
        {"de", "German"},
        {"es", "Spanish"},
        {"it", "Italian"},
        {"pt", "Portuguese"},
        {"ru", "Russian"},
        {"ja", "Japanese"},
        {"ko", "Korean"},
        {"ar", "Arabic"},
        {"tr", "Turkish"},
        {"nl", "Dutch"},
        {"pl", "Polish"},
        {"sv", "Swedish"},
        {"da", "Danish"},
        {"fi", "Finnish"},
        {"nb", "Norwegian"},
        {"no", "Norwegian"},
        {"cs", "Czech"},
        {"el", "Greek"},
        {"he", "Hebrew"},
        {"hi", "Hindi"},
        {"hu", "Hungarian"},
        {"id", "Indonesian"},
        {"ro", "Romanian"},
        {"sk", "Slovak"},
        {"th", "Thai"},
        {"uk", "Ukrainian"},
        {"vi", "Vietnamese"},
        {"bg", "Bulgarian"},
        {"ca", "Catalan"},
        {"lt", "Lithuanian"},
        {"lv", "Latvian"},
        {"et", "Estonian"},
        {"is", "Icelandic"},
        {"af", "Afrikaans"},
        {"be", "Belarusian"},
        {"eu", "Basque"},
    };
    // The first match wins, so the Chinese regions must stay above plain "zh": "zh_TW.UTF-8" stops
    // at the first row, while "zh_CN.UTF-8" falls through to "zh" and gives ChineseSimplified. The
    // character after the code must end it, which keeps "fil_PH" from matching "fi". Indexing
    // there stays in range, because a matching prefix of a different length means loc is longer.
    for (const Entry& e : kTable) {
        std::string_view code = e.code;
        if (loc.substr(0, code.size()) == code &&
            (loc.size() == code.size() || loc[code.size()] == '_' || loc[code.size()] == '.' ||
             loc[code.size()] == '@'))
            return e.name;
    }
    return "English";
}

} // namespace engine
