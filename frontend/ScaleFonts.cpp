/*
 * Recomputes the text's size and offset on each GUI pass, so they follow a resized window.
 */
#include "frontend/ScaleFonts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ScreenText.h"

using namespace engine;

void ScaleFonts::OnGUI() {
    ScreenText* t = gameObject()->GetComponent<ScreenText>();
    // A zero ratio would divide by zero below.
    if (!t || ratio == 0) return;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Fractions are cut off: width 1366 with ratio 10 gives 136.
    t->fontSize = static_cast<int>(w / ratio);
    t->pixelOffset = {offset.x * w, offset.y * h};
}

ENGINE_REGISTER_TYPE(ScaleFonts, engine::Behaviour) {
    type.field("offset", &ScaleFonts::offset).field("ratio", &ScaleFonts::ratio);
}
