#include "frontend/ScreenTextShadow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ScreenText.h"

#include <algorithm>

using namespace engine;

void ScreenTextShadow::LateUpdate() {
    ScreenText* shadow = gameObject()->GetComponent<ScreenText>();
    ScreenText* src = source.live();
    if (!shadow) return;
    if (!src || !src->isActiveAndEnabled()) {
        if (!shadow->text.empty()) shadow->text.clear();
        return;
    }
    // Assigned only when changed: the countdown's text changes once a second, with the same
    // length, so this allocates nothing.
    if (shadow->text != src->text) shadow->text = src->text;
    if (shadow->font != src->font) shadow->font = src->font;
    shadow->fontSize = src->fontSize;
    shadow->fontStyle = src->fontStyle;
    shadow->anchor = src->anchor;
    shadow->alignment = src->alignment;
    shadow->lineSpacing = src->lineSpacing;
    const float size = static_cast<float>(src->fontSize > 0 ? src->fontSize : 16);
    const float shift = std::max(1.0f, size / 10.0f);
    shadow->pixelOffset = {src->pixelOffset.x + shift, src->pixelOffset.y - shift};
    // Legacy screen elements draw back to front by z: just behind the source.
    Vector3 at = src->transform()->position();
    at.z -= 0.001f;
    if (transform()->position() != at) transform()->setPosition(at);
}

ENGINE_REGISTER_TYPE(ScreenTextShadow, engine::Behaviour) {
    type.field("source", &ScreenTextShadow::source);
}
