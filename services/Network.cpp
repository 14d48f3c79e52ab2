/*
 * Keeps an optional network mode; while none is set, mode() derives one from the engine's
 * configuration at each call.
 */
#include "services/Network.h"

#include "engine/core/Engine.h"

#include <optional>

namespace {
std::optional<Network::Mode> gMode;
}

Network::Mode Network::mode() {
    if (gMode) return *gMode;
    return engine::Engine::config().headless ? Mode::ScriptedOffline : Mode::Real;
}

void Network::SetMode(Mode m) {
    gMode = m;
}

void Network::Reset() {
    gMode.reset();
}
