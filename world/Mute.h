#pragma once
// The front end's sound on/off switch: toggles the global listener volume between 1 and 0.
// The state lives for the whole run and is not stored; nothing reapplies it when a scene
// opens, so a newly loaded switch shows its default pose until it is pressed.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

/// Sound switch bound to a front-end button (see file comment).
class Mute : public engine::Behaviour {
  public:
    /// Sound is off; false at program start.
    static bool mute;
    /// Animator of the on-screen switch (bool parameter "mute"); optional.
    engine::Ref<engine::Animator> Switch;

    /// Inverts `mute`, sets the listener volume to match and moves the switch.
    void taggleMute();
};
