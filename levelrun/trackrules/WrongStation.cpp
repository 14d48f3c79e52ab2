/*
 * Registers the marker component with the engine, exposing no fields or methods.
 */
#include "levelrun/trackrules/WrongStation.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(WrongStation, engine::Behaviour) {}
