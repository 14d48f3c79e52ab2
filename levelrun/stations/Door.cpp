/*
 * Forwards door messages to an animator as triggers; with no animator, neither message moves
 * anything.
 */
#include "levelrun/stations/Door.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;

void Door::Awake() {
    // An animator already assigned in the scene is kept; the object's own is just the fallback.
    if (!Anim) Anim = Ref<Animator>(GetComponent<Animator>());
}

void Door::OpenDoor() {
    Log::Info("Open");
    if (Anim) Anim->SetTrigger("Open");
}

void Door::CloseDoor() {
    if (Anim) Anim->SetTrigger("Close");
}

ENGINE_REGISTER_TYPE(Door, engine::Behaviour) {
    type.field("Anim", &Door::Anim)
        .method("OpenDoor", &Door::OpenDoor)
        .method("CloseDoor", &Door::CloseDoor);
}
