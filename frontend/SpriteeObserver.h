#pragma once
// Localized picture in the scene: shows the element of sourceSprites of the current language. The
// engine draws scene pictures as images, so the target is an Image.
#include "frontend/Observer.h"

#include <vector>

namespace engine {
class Image;
}

/// Localized picture in the scene: shows the element of sourceSprites of the current language. The
/// engine draws scene pictures as images, so the target is an Image.
class SpriteeObserver : public Observer {
  public:
    /// The picture to swap (not owned; a missing one is skipped). Left
    /// empty, the Image on this object.
    engine::Ref<engine::Image> targetImg;
    /// One picture per language (content paths), in table column order. A language without an
    /// element keeps the current picture.
    std::vector<std::string> sourceSprites;
    void OnLanguageChanged(const std::string& value) override;
    void OnEnable() override;
};
