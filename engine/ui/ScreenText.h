#pragma once
// A legacy screen-space text, drawn in the GUI pass. Its object's Transform position gives
// the anchor point in screen fractions (x, y; origin bottom left) and the drawing depth (z);
// `pixelOffset` moves it in pixels; `anchor` says which point of the text sits there.
#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

#include <string>
#include <vector>

namespace engine {

/// Legacy screen-space text drawn in the GUI pass.
class ScreenText : public Behaviour {
  public:
    std::string text;
    std::string font; ///< file under content/ (empty: the default font)
    int fontSize = 0; ///< pixels; 0: the default (16)
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Vector2 pixelOffset{0, 0};
    float lineSpacing = 1.0f;
    Color color = Color::white();

    /// The anchor point in screen pixels.
    Vector2 ScreenPosition() const;

    /// Enabled screen texts on active objects.
    static const std::vector<ScreenText*>& All();
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
