/*
 * Pops the store's buttons in and, on closing, restores what the panel had replaced. The optional
 * references tell the scenes apart: TitleCam brings the menu back, Particle the garage's effect.
 */
#include "frontend/Store.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

using namespace engine;

void Store::TweenStore() {
    for (auto& b : AllButtons) {
        if (!b) continue;
        // Only X is animated, so the zeros for Y and Z do not flatten the button.
        Tween::ScaleFrom(b.get(), {0.4f, 0, 0}, 0.3f,
                         {.ease = EaseType::EaseOutSine, .axes = TweenAxes::X});
    }
}

void Store::Close() {
    gameObject()->SetActive(false);
    if (TitleCam) {
        // Switched on before Camera::main() is looked up for the message.
        TitleCam->SetActive(true);
        if (Camera* main = Camera::main()) main->gameObject()->SendMessage("ShowMenu");
    }
    if (Particle) Particle->SetActive(true);
}

ENGINE_REGISTER_TYPE(Store, engine::Behaviour) {
    type.field("TitleCam", &Store::TitleCam)
        .field("AllButtons", &Store::AllButtons)
        .field("Particle", &Store::Particle)
        .method("TweenStore", &Store::TweenStore)
        .method("Close", &Store::Close);
}
