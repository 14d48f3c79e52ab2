/*
 * Keeps one fader alive across scenes and fades by tweening the opacity of its black image.
 */
#include "frontend/SceneFader.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

using namespace engine;

Ref<SceneFader> SceneFader::instance;

void SceneFader::Awake() {
    // The newcomer leaves before touching instance, so callers keep reaching the first fader.
    if (instance) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void SceneFader::FadeIn(bool fade) {
    // A new fade replaces one still running instead of fighting it.
    Tween::Stop(gameObject());
    // Opacity runs 1 to 0 when revealing the scene and 0 to 1 when covering it, whatever it was
    // before.
    Tween::ValueTo(gameObject(), fade ? 1.0f : 0.0f, fade ? 0.0f : 1.0f, 0.8f,
                   [this](float alpha) { ChangeAlpha(alpha); });
}

void SceneFader::ChangeAlpha(float alpha) {
    if (Fader) Fader->color = Color(0, 0, 0, alpha);
}

ENGINE_REGISTER_TYPE(SceneFader, engine::Behaviour) {
    type.field("Fader", &SceneFader::Fader)
        .field("instance", &SceneFader::instance)
        .method("FadeIn", &SceneFader::FadeIn)
        .method("ChangeAlpha", &SceneFader::ChangeAlpha);
}
