/*
 * Loads one tab-separated table and shares it through Instance. Awake decides which reader stays,
 * checks the name, reads the file and hands the text to LoadText, which rebuilds the languages
 * from the header row and gives each its key and text pairs. A failed check or read still passes
 * an empty text to LoadText, so that rows, languages and count agree on being empty.
 */
#include "frontend/TextReader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/TypeRegistry.h"

namespace Localization {

int TextReader::numberOfLanguages = 0;
engine::Ref<TextReader> TextReader::Instance;

namespace {
// Keeps empty fields and returns at least one element: two separators in a row give an empty
// string between them, and an empty input gives one empty string. LoadText relies on this when it
// takes the first row and subtracts 1 from the header's size.
std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        out.emplace_back(s.substr(start, at == std::string_view::npos ? s.npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}
} // namespace

void TextReader::Awake() {
    // A duplicate leaves before it touches the shared state, so the first reader's table and count
    // stay in force.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    const std::string rel = "text/" + resourceFileName + ".txt";
    const std::string path = engine::Paths::ContentFile(rel);
    std::string text;
    // The name is checked before the read, so a refused one never reaches ReadFile.
    if (std::string why; !engine::Paths::CheckRelative(resourceFileName, why)) {
        engine::Log::Error("Text table: resourceFileName " + why +
                           "; name a table under content/text/; every text stays empty");
        // Here `text` only receives LoadText's message about the missing header, which is dropped
        // because the real cause is already logged.
        LoadText({}, text);
        return;
    }
    if (!engine::Paths::ReadFile(path, text)) {
        engine::Log::Error("Text table \"" + resourceFileName + "\" not found: add content/" + rel +
                           " or correct resourceFileName; every text stays empty");
        LoadText({}, text);
        return;
    }
    multiLanguageTextAsset = rel;
    std::string error;
    if (!LoadText(std::move(text), error))
        engine::Log::Error("Text table content/" + rel + ": " + error);
}

void TextReader::OnDestroy() {
    // A discarded duplicate is not the Instance, so its end must not clear the count of the reader
    // that stays.
    if (Instance.get() == this) {
        Instance.reset();
        numberOfLanguages = 0;
    }
}

bool TextReader::LoadText(std::string text, std::string& error) {
    allLangCombinedText = std::move(text);
    splitTextsIntoLines = Split(allLangCombinedText, '\n');
    allLanguages.clear();
    const std::vector<std::string> header = Split(splitTextsIntoLines.front(), '\t');
    // The first cell is the key column's title: a header of three cells gives n = 2, with the
    // languages in cells 1 and 2.
    const size_t n = header.size() - 1;
    for (size_t i = 1; i <= n; ++i)
        allLanguages.emplace_back(header[i]);
    numberOfLanguages = static_cast<int>(n);
    // The old languages are cleared and the count is 0 by now, so a failed load leaves an empty
    // table, not the previous one.
    if (n == 0) {
        error = "the first row names no language; write the key column's title, then one "
                "language name per column, separated by tabs";
        return false;
    }
    int skipped = 0;
    for (size_t row = 1; row < splitTextsIntoLines.size(); ++row) {
        const std::vector<std::string> cells = Split(splitTextsIntoLines[row], '\t');
        // With two languages a row needs three cells. Further cells are ignored, and a short row
        // is left out for every language, so none gets half of it.
        if (cells.size() < n + 1) {
            // A final line feed leaves one empty row; anything else is an author's slip.
            if (!(row + 1 == splitTextsIntoLines.size() && splitTextsIntoLines[row].empty()))
                ++skipped;
            continue;
        }
        for (size_t i = 0; i < n; ++i)
            allLanguages[i].SetKeyValue(cells[0], cells[i + 1]);
    }
    if (skipped > 0)
        engine::Log::Warning("Text table: " + std::to_string(skipped) + " row(s) with fewer than " +
                             std::to_string(n + 1) +
                             " tab-separated cells were skipped; give every row a key and one "
                             "text per language");
    return true;
}

std::vector<std::string> TextReader::languageNames() const {
    std::vector<std::string> names;
    names.reserve(allLanguages.size());
    for (const Language& l : allLanguages)
        names.push_back(l.name);
    return names;
}

} // namespace Localization

// allLanguages is exposed as a list of names built at each read; the other entries are the members
// themselves.
ENGINE_REGISTER_TYPE_NAMED(TextReader, Localization::TextReader, engine::Behaviour) {
    using Localization::TextReader;
    type.field("resourceFileName", &TextReader::resourceFileName)
        .field("multiLanguageTextAsset", &TextReader::multiLanguageTextAsset)
        .field("allLangCombinedText", &TextReader::allLangCombinedText)
        .field("splitTextsIntoLines", &TextReader::splitTextsIntoLines)
        .field("numberOfLanguages", &TextReader::numberOfLanguages)
        .field("Instance", &TextReader::Instance)
        .property<std::vector<std::string>>("allLanguages",
                                            [](TextReader& r) { return r.languageNames(); });
}
