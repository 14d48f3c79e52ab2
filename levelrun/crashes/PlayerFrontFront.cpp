/*
 * Registers the marker type without exposing any fields or methods.
 */
#include "levelrun/crashes/PlayerFrontFront.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(PlayerFrontFront, engine::Behaviour) {}
