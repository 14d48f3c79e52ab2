#pragma once
// The start-up scene's hand-over to the game. With a plug-in hub in the scene the hub runs the
// start-up and loads the next scene itself; without one (no services layer), this opens
// `NextScene` at once, as the hub does when it starts offline.
#include "engine/core/Component.h"

#include <string>

/// Start-up scene hand-over.
class StartupFlow : public engine::Behaviour {
  public:
    /// Scene the game enters after start-up.
    std::string NextScene = "Menu";
    void Start() override;
};
