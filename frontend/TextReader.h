#pragma once
// Loader and holder of the tab-separated text table of all texts in all languages (content
// file "text/<resourceFileName>.txt"). The first reader loads the table in Awake, becomes
// `Instance` and survives scene loads; a later copy destroys itself.
#include "engine/core/Component.h"
#include "frontend/Language.h"

#include <string>
#include <string_view>
#include <vector>

namespace Localization {

/// The loaded text table (see the file comment).
class TextReader : public engine::Behaviour {
  public:
    /// Resource name of the table, under content/text/ with the extension ".txt".
    std::string resourceFileName = "MultiLanguageData";
    /// Content path of the loaded resource (empty when it was not found).
    std::string multiLanguageTextAsset;
    /// The resource's whole text.
    std::string allLangCombinedText;
    /// Its rows, split at line feeds only.
    std::vector<std::string> splitTextsIntoLines;
    /// One language per header column, in column order.
    std::vector<Language> allLanguages;
    /// Number of languages of the loaded table.
    static int numberOfLanguages;
    /// The loaded table; empty until the first reader wakes.
    static engine::Ref<TextReader> Instance;

    void Awake() override;
    void OnDestroy() override;

    /// Loads `text` as the table. Returns false with a message for the content author when the
    /// table has no language column; rows with too few cells are skipped.
    bool LoadText(std::string text, std::string& error);
    /// Language names of the header, in column order (the dropdown's captions).
    std::vector<std::string> languageNames() const;
};

} // namespace Localization
