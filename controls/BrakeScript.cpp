/*
 * Exposes the marker's single integer to the type registry by name.
 */
#include "controls/BrakeScript.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(BrakeScript, engine::Behaviour) {
    type.field("BrakeLimitValue", &BrakeScript::BrakeLimitValue);
}
