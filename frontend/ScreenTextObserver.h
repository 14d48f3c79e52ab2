#pragma once
// Localized legacy screen text (engine::ScreenText, drawn in screen pixels): its text becomes
// the key's text, like UITextObserver does for canvas texts. Used by the free-gift countdown's
// caption, which lives on a persistent object and so keeps following later language changes.
#include "frontend/Observer.h"

namespace engine {
class ScreenText;
}

/// Localized legacy screen text: its text becomes the key's text.
class ScreenTextObserver : public Observer {
  public:
    /// The text that shows the key's text (not owned; a missing one is skipped). Left empty,
    /// the ScreenText on this object.
    engine::Ref<engine::ScreenText> textHolder;
    void OnLanguageChanged(const std::string& value) override;
    void OnEnable() override;
};
