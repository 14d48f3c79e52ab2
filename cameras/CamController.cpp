/*
 * Registers CamController as an engine Behaviour, with no fields or methods.
 */
#include "cameras/CamController.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(CamController, engine::Behaviour) {}
