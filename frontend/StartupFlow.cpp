/*
 * Opens NextScene from Start, but only when no plug-in hub exists; otherwise it leaves the change
 * of scene to the hub.
 */
#include "frontend/StartupFlow.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "frontend/PluginHub.h"

using namespace engine;

void StartupFlow::Start() {
    if (PluginHub::Exists()) return;
    Log::Info("No plug-in hub: opening " + NextScene);
    SceneManager::LoadScene(NextScene);
}

ENGINE_REGISTER_TYPE(StartupFlow, engine::Behaviour) {
    type.field("NextScene", &StartupFlow::NextScene);
}
