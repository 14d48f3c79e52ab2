#pragma once
// The language dropdown: its captions are the table's language names; choosing one selects
// that language. When created it shows the current language.
#include "engine/core/Component.h"

namespace engine {
class Dropdown;
}

/// The language dropdown (see the file comment).
class SelectLanguageHandler : public engine::Behaviour {
  public:
    /// The dropdown (not owned); bind its onValueChanged to SelectLanguage.
    engine::Ref<engine::Dropdown> dropDownListMultiLanguage;
    void Awake() override;
    /// Selects the language named by the dropdown's chosen caption.
    void SelectLanguage();
};
