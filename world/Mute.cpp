#include "world/Mute.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/TypeRegistry.h"

bool Mute::mute = false;

void Mute::Start() {
    // Without this a switch loaded after a mute showed its default (sound on) pose.
    if (Switch && mute) Switch->SetBool("mute", true);
}

void Mute::taggleMute() {
    mute = !mute;
    engine::AudioListener::volume = mute ? 0.0f : 1.0f;
    if (Switch) Switch->SetBool("mute", mute);
}

ENGINE_REGISTER_TYPE(Mute, engine::Behaviour) {
    type.field("mute", &Mute::mute)
        .field("Switch", &Mute::Switch)
        .method("taggleMute", &Mute::taggleMute);
}
