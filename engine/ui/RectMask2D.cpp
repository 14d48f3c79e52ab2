/*
 * Registers the mask without fields: being on an object is its whole state.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(RectMask2D, Behaviour) {}

} // namespace engine
