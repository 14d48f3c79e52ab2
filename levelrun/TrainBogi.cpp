/*
 * Registers the coach marker's two passenger groups so they can be reached by name.
 */
#include "levelrun/TrainBogi.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(TrainBogi, engine::Behaviour) {
    type.field("OustsidePaasengers", &TrainBogi::OustsidePaasengers)
        .field("InsidePassngers", &TrainBogi::InsidePassngers);
}
