/*
 * Copies the component's colours and fog switch into the global RenderSettings when it is enabled,
 * so a field changed later has no effect there until OnEnable runs again, and registers those
 * fields by name.
 */
#include "engine/render/SceneAmbience.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderSettings.h"

namespace engine {

void SceneAmbience::OnEnable() {
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::skyColor = skyColor;
    RenderSettings::horizonColor = horizonColor;
    RenderSettings::fog = fog;
}

ENGINE_REGISTER_TYPE(SceneAmbience, Behaviour) {
    type.field("ambientLight", &SceneAmbience::ambientLight)
        .field("skyColor", &SceneAmbience::skyColor)
        .field("horizonColor", &SceneAmbience::horizonColor)
        .field("fog", &SceneAmbience::fog);
}

} // namespace engine
