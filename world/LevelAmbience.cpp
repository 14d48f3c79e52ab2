/*
 * Enabling sets the global render settings aside before overwriting them, and disabling writes
 * them back, with `saved_` marking that a copy is held. If two of these overlap, they must be
 * disabled in reverse order of enabling, or the last one puts back the other's values.
 */
#include "world/LevelAmbience.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>

using engine::RenderSettings;

void LevelAmbience::OnEnable() {
    // Copies only when none is held; otherwise a repeated enable would save this level's own
    // values as the old ones.
    if (!saved_) {
        oldAmbient_ = RenderSettings::ambientLight;
        oldSky_ = RenderSettings::skyColor;
        oldHorizon_ = RenderSettings::horizonColor;
        oldDensity_ = RenderSettings::fogDensity;
        oldMode_ = static_cast<int>(RenderSettings::fogMode);
        saved_ = true;
    }
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::skyColor = skyColor;
    RenderSettings::horizonColor = horizonColor;
    // A negative or absurd density from content would black out the picture.
    RenderSettings::fogDensity = std::clamp(fogDensity, 0.0f, 0.05f);
    RenderSettings::fogMode = engine::FogMode::ExponentialSquared;
}

void LevelAmbience::OnDisable() {
    if (!saved_) return;
    RenderSettings::ambientLight = oldAmbient_;
    RenderSettings::skyColor = oldSky_;
    RenderSettings::horizonColor = oldHorizon_;
    RenderSettings::fogDensity = oldDensity_;
    RenderSettings::fogMode = static_cast<engine::FogMode>(oldMode_);
    // Lets the next enable take a fresh copy of the settings then in force.
    saved_ = false;
}

ENGINE_REGISTER_TYPE(LevelAmbience, engine::Behaviour) {
    type.field("ambientLight", &LevelAmbience::ambientLight)
        .field("fogDensity", &LevelAmbience::fogDensity)
        .field("skyColor", &LevelAmbience::skyColor)
        .field("horizonColor", &LevelAmbience::horizonColor);
}
