// The text table (MultiLanguageData): rows, cells, language names and lookups.
#include "engine/core/testing/FuzzSupport.h"
#include "frontend/TextReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Start();
    // A fresh reader for each input, so no rows carry over from the previous one.
    Localization::TextReader reader;
    std::string error;
    // The result is ignored: names and lookups must also survive a table that was refused.
    reader.LoadText(std::string(fuzzsupport::Text(data, size)), error);
    reader.languageNames();
    for (const Localization::Language& l : reader.allLanguages)
        for (const char* key : {"", "Play", "LevelComplete", "\r"})
            l.ValueOfKey(key);
    return 0;
}
