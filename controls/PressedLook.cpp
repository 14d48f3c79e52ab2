/*
 * Polls the level controller after the frame's updates and restyles the button's image and scale
 * only when the polled state changes.
 */
#include "controls/PressedLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "levelrun/TrainController.h"

using namespace engine;

void PressedLook::Start() {
    // Each tint is worked out from this colour, so repeated presses do not darken the image
    // further.
    if (Image* img = GetComponent<Image>()) rest_ = img->color;
}

void PressedLook::LateUpdate() {
    TrainController* tc = TrainController::instance.live();
    const bool on = tc && (Flag == 1 ? tc->soundingHorn : tc->Breaking);
    // `pressed_` begins at -1, which matches neither 0 nor 1, so the first pass applies a look.
    if (static_cast<int>(on) == pressed_) return;
    pressed_ = on;
    if (Image* img = GetComponent<Image>())
        img->color = on ? Color{rest_.r * PressedTint.r, rest_.g * PressedTint.g,
                                rest_.b * PressedTint.b, rest_.a * PressedTint.a}
                        : rest_;
    const float s = on ? PressedScale : 1.0f;
    transform()->setLocalScale({s, s, 1});
}

ENGINE_REGISTER_TYPE(PressedLook, engine::Behaviour) {
    type.field("Flag", &PressedLook::Flag)
        .field("PressedScale", &PressedLook::PressedScale)
        .field("PressedTint", &PressedLook::PressedTint);
}
