/*
 * Start schedules Open by name, and Open tests the gift flag once, after the delay. A gift that
 * becomes ready later therefore does not open the panel unless Open is called again.
 */
#include "frontend/FreeGiftOffer.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "rewards/FreeGiftCountDown.h"

using namespace engine;

void FreeGiftOffer::Start() {
    Invoke("Open", delay);
}

void FreeGiftOffer::Open() {
    if (!FreeGiftCountDown::FreeGiftWon) return;
    if (Panel) Panel->SetActive(true);
    if (FreeGiftCountDown::instance) FreeGiftCountDown::instance->StartCounter();
    // Only the X axis is animated, from 0.2, so the zeros for Y and Z do not flatten the box.
    if (Box)
        Tween::ScaleFrom(Box.get(), {0.2f, 0, 0}, 1.0f,
                         {.ease = EaseType::EaseOutElastic, .axes = TweenAxes::X});
}

ENGINE_REGISTER_TYPE(FreeGiftOffer, engine::Behaviour) {
    type.field("Panel", &FreeGiftOffer::Panel)
        .field("Box", &FreeGiftOffer::Box)
        .field("delay", &FreeGiftOffer::delay)
        .method("Open", &FreeGiftOffer::Open);
}
