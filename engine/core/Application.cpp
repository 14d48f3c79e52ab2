/*
 * Stores whether the application is in the background and passes each change on to behaviours. The
 * flag is set before the hooks run, so isPaused() already gives the new value inside them.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace engine {

namespace {
bool gPaused = false;
}

void Application::SetPaused(bool paused) {
    if (paused == gPaused) return;
    gPaused = paused;
    // Collect first: a hook may activate, deactivate or destroy objects.
    std::vector<Ref<Behaviour>> receivers;
    ForEachSceneObject(false, [&](GameObject* g) {
        for (auto& c : g->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabled())
                receivers.emplace_back(b);
        return true;
    });
    // An earlier hook may have destroyed or disabled a later receiver, so each one is tested
    // again.
    for (auto& b : receivers)
        if (b && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
}

bool Application::isPaused() {
    return gPaused;
}

void Application::Quit() {
    Engine::RequestQuit();
}

} // namespace engine
