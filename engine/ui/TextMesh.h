#pragma once
// Text drawn in the 3D world at its object's Transform (facing the object's forward axis),
// e.g. level numbers on map markers and the cab speed readout.
//
// Size: one line is characterSize × fontSize × 0.1 world units high (fontSize 0 means 13),
// so the defaults give 1.3 m lines; the text is placed around the object's origin by `anchor`
// and its lines aligned by `alignment`.
#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

#include <string>
#include <vector>

namespace engine {

/// Text in the 3D world (see the file comment).
class TextMesh : public Behaviour {
  public:
    std::string text;
    /// Font file under content/ (empty: the default font).
    std::string font;
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    /// Pushes the text along the object's forward axis (world units), against z-fighting.
    float offsetZ = 0.0f;
    Color color = Color::white();

    /// World height of one line.
    float lineHeight() const { return characterSize * (fontSize > 0 ? fontSize : 13) * 0.1f; }

    /// Enabled text meshes on active objects, in the order they were enabled (for the
    /// renderer).
    static const std::vector<TextMesh*>& All();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
