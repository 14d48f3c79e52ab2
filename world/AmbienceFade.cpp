/*
 * Update polls the clock each frame, steps the shared value `current` towards the on or off value,
 * and Apply writes it to whichever of the sound, light and renderer the object carries. Start has
 * to run first: it looks those components up once and sets the value without a fade. The renderer
 * follows `active` rather than `current`, so it switches as soon as the condition changes while
 * sound and light are still fading.
 */
#include "world/AmbienceFade.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

bool AmbienceFade::ConditionHolds() const {
    const TimeOfDay* clock = TimeOfDay::instance.get();
    if (!clock) return false;
    switch (condition) {
    case AmbienceCondition::Day:
        return clock->IsDay();
    case AmbienceCondition::Night:
        return clock->IsNight();
    case AmbienceCondition::Weather:
        return clock->weather == weatherKind;
    }
    // A condition number outside the three cases counts as not holding, the same as having no
    // clock.
    return false;
}

void AmbienceFade::Start() {
    source_ = GetComponent<engine::AudioSource>();
    light_ = GetComponent<engine::Light>();
    renderer_ = GetComponent<engine::MeshRenderer>();
    if (!source_ && !light_ && !renderer_)
        engine::Log::Warning("AmbienceFade on '" + gameObject()->name +
                             "' has no AudioSource, Light or MeshRenderer on its object to fade");
    // No fade-in at level start: the ambience begins as the time of day has it.
    active = ConditionHolds();
    current = active ? onValue : offValue;
    Apply();
}

void AmbienceFade::Update() {
    if (!TimeOfDay::instance) {
        if (!warned_) {
            engine::Log::Warning("AmbienceFade on '" + gameObject()->name +
                                 "' found no TimeOfDay in the scene; add one to the sky manager");
            warned_ = true;
        }
        // Without a clock nothing is applied, so sound, light and renderer stay as they were last
        // set.
        return;
    }
    active = ConditionHolds();
    const float target = active ? onValue : offValue;
    const float span = std::abs(onValue - offValue);
    // A zero fade time would divide by zero below, and with equal end values the step would be 0,
    // so `current` could never reach a changed target.
    if (fadeTime <= 0 || span <= 0) {
        current = target;
    } else {
        // The step is a share of the whole span: from 0 to 1 in 2 s, a 0.02 s frame moves 0.01. A
        // fade reversed halfway therefore takes 1 s to return, and min/max stop it exactly on the
        // target.
        const float step = span * engine::Time::deltaTime() / fadeTime;
        current =
            current < target ? std::min(target, current + step) : std::max(target, current - step);
    }
    Apply();
}

void AmbienceFade::Apply() {
    if (source_) source_->volume = current;
    if (light_) light_->intensity = current;
    if (renderer_ && renderer_->enabled() != active) renderer_->setEnabled(active);
}

ENGINE_REGISTER_TYPE(AmbienceFade, engine::Behaviour) {
    type.field("condition", &AmbienceFade::condition)
        .field("weatherKind", &AmbienceFade::weatherKind)
        .field("fadeTime", &AmbienceFade::fadeTime)
        .field("onValue", &AmbienceFade::onValue)
        .field("offValue", &AmbienceFade::offValue)
        .field("current", &AmbienceFade::current)
        .field("active", &AmbienceFade::active)
        .method("ConditionHolds", &AmbienceFade::ConditionHolds);
}
