/*
 * Asks the engine from Awake to keep the owning object across loads.
 */
#include "frontend/DontDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

void DontDestroy::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

ENGINE_REGISTER_TYPE(DontDestroy, engine::Behaviour) {}
