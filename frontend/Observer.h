#pragma once
// Base of the components that show a localized text or picture: each registers with the
// language service while enabled and is told its key's text whenever the language changes or
// a scene has finished loading.
#include "engine/core/Component.h"

#include <string>

/// A localized text or picture on its object (abstract).
class Observer : public engine::Behaviour {
  public:
    /// Key of the text table row (designer-set).
    std::string key;
    /// Called with the key's text in the current language (empty when the table lacks it).
    virtual void OnLanguageChanged(const std::string& value) = 0;
    void OnEnable() override;
    void OnDisable() override;
};
