#pragma once
// Small helpers for screens that build part of their UI in code (the key list, the settings
// rows): an anchored rectangle, a label, a tinted button whose click runs a function. The
// objects belong to the parent's scene like any other; positions and sizes are canvas units.
#include "engine/math/Vector.h"
#include "engine/ui/TextAnchor.h"

#include <functional>
#include <string>

namespace engine {

class GameObject;
class Text;
class Button;

struct UiBuild {
    /// A child of `parent` with a RectTransform anchored at `anchor` (fractions of the parent),
    /// pivot `pivot`, at `pos` from the anchor, of `size`.
    static GameObject* Element(GameObject* parent, const char* name, Vector2 anchor, Vector2 pivot,
                               Vector2 pos, Vector2 size);
    /// Adds a Text to `go` (it ignores pointer hits).
    static Text* Label(GameObject* go, std::string text, int size, TextAnchor align,
                       Color color = Color::white());
    /// A centred button: a coloured image, a label named "Label", `onClick` on every click.
    static Button* MakeButton(GameObject* parent, const char* name, std::string caption,
                              Vector2 pos, Vector2 size, Color color, std::function<void()> onClick,
                              int fontSize = 26);
};

} // namespace engine
