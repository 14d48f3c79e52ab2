#pragma once
// Localized UI text: its text becomes the key's text.
#include "frontend/Observer.h"

namespace engine {
class Text;
}

/// Localized UI text: its text becomes the key's text.
class UITextObserver : public Observer {
  public:
    /// The text that shows the key's text (not owned; a missing one is skipped). Left
    /// empty, the Text on this object.
    engine::Ref<engine::Text> textHolder;
    void OnLanguageChanged(const std::string& value) override;
    void OnEnable() override;
};
