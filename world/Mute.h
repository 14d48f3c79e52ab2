#pragma once
// The front end's sound on/off switch: toggles the global listener volume between 1 and 0.
// The state lives for the whole run and is not stored. A switch that wakes in a later scene
// takes up the state at once (its animator's "mute"), so it never shows sound on while the
// sound is off.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

/// Sound switch bound to a front-end button (see file comment).
class Mute : public engine::Behaviour {
  public:
    /// Sound is off; false at program start.
    static bool mute;
    /// Animator of the on-screen switch (bool parameter "mute"); optional.
    engine::Ref<engine::Animator> Switch;

    /// Shows the run's state on the switch.
    void Start() override;
    /// Inverts `mute`, sets the listener volume to match and moves the switch.
    void taggleMute();
};
