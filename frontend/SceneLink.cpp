/*
 * Loads the scene named in its content when a control calls Open, or logs a warning naming the
 * object if the name is empty.
 */
#include "frontend/SceneLink.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;

void SceneLink::Open() {
    if (Scene.empty()) {
        Log::Warning("SceneLink on " + gameObject()->name + " names no scene; set its Scene");
        return;
    }
    SceneManager::LoadScene(Scene);
}

ENGINE_REGISTER_TYPE(SceneLink, engine::Behaviour) {
    type.field("Scene", &SceneLink::Scene).method("Open", &SceneLink::Open);
}
