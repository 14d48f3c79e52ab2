#pragma once
// A train door, animated by its own animator's triggers "Open" and "Close" on the messages
// "OpenDoor" and "CloseDoor".
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

class Door : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> Anim; ///< own animator; taken from the object when not set

    void Awake() override;
    /// Logs "Open" and fires the trigger "Open".
    void OpenDoor();
    /// Fires the trigger "Close".
    void CloseDoor();
};
