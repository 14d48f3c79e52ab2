/*
 * Awake starts the text at one dot and schedules the timer and the fade, then the timer grows the
 * text while Update turns the object, independently of each other.
 */
#include "frontend/loadRotater.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

void loadRotater::Awake() {
    if (loadingTxt) {
        loadingTxt->text = "Loading.";
        InvokeRepeating("AddDot", 1.0f, 0.5f);
    }
    if (bg) {
        Tween::FadeFrom(bg->gameObject(), 0.0f, 2.0f, {.delay = 1.0f});
    }
}

void loadRotater::AddDot() {
    if (!loadingTxt) return;
    loadingTxt->text += ".";
    // "Loading." has 8 characters, so three dots make 10 and stay; a fourth makes 11 and wraps.
    if (loadingTxt->text.size() > 10) loadingTxt->text = "Loading.";
}

void loadRotater::Update() {
    transform()->Rotate({0, 0, -3.0f});
}

ENGINE_REGISTER_TYPE(loadRotater, engine::Behaviour) {
    type.field("bg", &loadRotater::bg)
        .field("loadingTxt", &loadRotater::loadingTxt)
        .method("AddDot", &loadRotater::AddDot);
}
