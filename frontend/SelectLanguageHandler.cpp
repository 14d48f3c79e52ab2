/*
 * Keeps a dropdown and the current language in step: waking selects the entry at the language's
 * index, and a choice goes back to the LanguageHandler by its caption, not its position.
 */
#include "frontend/SelectLanguageHandler.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Dropdown.h"
#include "frontend/LanguageHandler.h"

#include <algorithm>

void SelectLanguageHandler::Awake() {
    engine::Dropdown* d = dropDownListMultiLanguage.live();
    if (!d || d->options.empty()) return;
    // With three options, index 5 becomes 2. The empty list has returned already, because clamp
    // needs an upper bound that is not below 0.
    const int wanted = std::clamp(LanguageHandler::currentLanguageIndex(), 0,
                                  static_cast<int>(d->options.size()) - 1);
    if (d->value != wanted) d->SetValue(wanted);
}

void SelectLanguageHandler::SelectLanguage() {
    engine::Dropdown* d = dropDownListMultiLanguage.live();
    LanguageHandler* h = LanguageHandler::Instance();
    if (!d || !h) return;
    h->SetLanguageIndex(d->captionOfValue());
}

ENGINE_REGISTER_TYPE(SelectLanguageHandler, engine::Behaviour) {
    type.field("dropDownListMultiLanguage", &SelectLanguageHandler::dropDownListMultiLanguage)
        .method("SelectLanguage", &SelectLanguageHandler::SelectLanguage);
}
