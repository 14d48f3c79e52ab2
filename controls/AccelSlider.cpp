/*
 * Publishes the throttle slider's position once a frame through a static, which can be read
 * without a reference to the slider.
 */
#include "controls/AccelSlider.h"

#include "controls/ControlLinks.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "levelrun/TrainController.h"

using namespace engine;

float AccelSlider::Accel = 0;
bool AccelSlider::Breaking = false;

void AccelSlider::Awake() {
    Controller = Ref<TrainController>(ControlLinks::GameManagerController());
}

void AccelSlider::Update() {
    // With no Slider on this object the static keeps its last value rather than falling to 0.
    if (Slider* s = GetComponent<Slider>()) Accel = s->value;
}

ENGINE_REGISTER_TYPE(AccelSlider, engine::Behaviour) {
    type.field("Accel", &AccelSlider::Accel)
        .field("Breaking", &AccelSlider::Breaking)
        .field("mySlider", &AccelSlider::mySlider)
        .field("Controller", &AccelSlider::Controller);
}
