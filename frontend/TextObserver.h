#pragma once
// Localized 3D text mesh: its text becomes the key's text.
#include "frontend/Observer.h"

namespace engine {
class TextMesh;
}

/// Localized 3D text mesh: its text becomes the key's text.
class TextObserver : public Observer {
  public:
    /// The text that shows the key's text (not owned; a missing one is skipped). Left
    /// empty, the TextMesh on this object.
    engine::Ref<engine::TextMesh> textHolder;
    void OnLanguageChanged(const std::string& value) override;
    void OnEnable() override;
};
