/*
 * Holds the scene-wide fog, ambient and sky values as static members, one set for the whole
 * program, and exposes them by name through the type registry. The definitions give the startup
 * values, and Reset() assigns the same ones again. A changed value stays until it is overwritten
 * or Reset() runs.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

bool RenderSettings::fog = false;
Color RenderSettings::fogColor{0.5f, 0.5f, 0.5f, 1.0f};
FogMode RenderSettings::fogMode = FogMode::ExponentialSquared;
float RenderSettings::fogDensity = 0.01f;
float RenderSettings::fogStartDistance = 0.0f;
float RenderSettings::fogEndDistance = 300.0f;
Color RenderSettings::ambientLight{0.36f, 0.38f, 0.42f, 1.0f};
Color RenderSettings::skyColor{0.32f, 0.52f, 0.86f, 1.0f};
Color RenderSettings::horizonColor{0.78f, 0.86f, 0.94f, 1.0f};

// These values repeat the definitions above: change a default in both places, and add each new
// setting here or it will survive a reset.
void RenderSettings::Reset() {
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    ambientLight = {0.36f, 0.38f, 0.42f, 1.0f};
    skyColor = {0.32f, 0.52f, 0.86f, 1.0f};
    horizonColor = {0.78f, 0.86f, 0.94f, 1.0f};
}

ENGINE_REGISTER_TYPE(RenderSettings, void) {
    type.field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogMode", &RenderSettings::fogMode)
        .field("fogDensity", &RenderSettings::fogDensity)
        .field("fogStartDistance", &RenderSettings::fogStartDistance)
        .field("fogEndDistance", &RenderSettings::fogEndDistance)
        .field("ambientLight", &RenderSettings::ambientLight)
        .field("skyColor", &RenderSettings::skyColor)
        .field("horizonColor", &RenderSettings::horizonColor);
}

} // namespace engine
