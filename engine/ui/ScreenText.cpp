/*
 * Keeps a list of the enabled screen texts and works out where each is anchored in pixels.
 * Enabling adds a text to the list and disabling takes it out, so code that walks All() sees just
 * the current ones.
 */
#include "engine/ui/ScreenText.h"

#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<ScreenText*>& Registry() {
    // Built on first use, so it exists whenever the first text is enabled.
    static std::vector<ScreenText*> all;
    return all;
}
} // namespace

const std::vector<ScreenText*>& ScreenText::All() {
    return Registry();
}
void ScreenText::OnEnable() {
    Registry().push_back(this);
}
void ScreenText::OnDisable() {
    auto& r = Registry();
    // Removing keeps the others in the order they were enabled.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Vector2 ScreenText::ScreenPosition() const {
    const Vector3 p = transform()->position();
    // On a screen 800 wide, a position x of 0.5 with pixelOffset.x -20 gives 380.
    return {p.x * Screen::width() + pixelOffset.x, p.y * Screen::height() + pixelOffset.y};
}

ENGINE_REGISTER_TYPE(ScreenText, Behaviour) {
    type.field("text", &ScreenText::text)
        .field("font", &ScreenText::font)
        .field("fontSize", &ScreenText::fontSize)
        .field("fontStyle", &ScreenText::fontStyle)
        .field("anchor", &ScreenText::anchor)
        .field("alignment", &ScreenText::alignment)
        .field("pixelOffset", &ScreenText::pixelOffset)
        .field("lineSpacing", &ScreenText::lineSpacing)
        .field("color", &ScreenText::color);
}

} // namespace engine
