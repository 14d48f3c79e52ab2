/*
 * Collects the object's audio sources on enable, then switches between idling and running on
 * request. OnEnable has to come before the start and stop calls, since both reach the sources
 * through Source and silently skip one that is absent or destroyed.
 */
#include "levelrun/TrainSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

engine::Ref<TrainSound> TrainSound::instance;

engine::AudioSource* TrainSound::Source(size_t i) const {
    return i < Sources.size() ? Sources[i].live() : nullptr;
}

void TrainSound::OnEnable() {
    instance = engine::Ref<TrainSound>(this);
    // Enabling again would otherwise append the same sources a second time.
    Sources.clear();
    for (engine::AudioSource* s : gameObject()->GetComponents<engine::AudioSource>())
        Sources.emplace_back(s);
    // Only logged: with a single source the idle sound still works and the moving steps are
    // skipped.
    if (Sources.size() < 2)
        engine::Log::Error(gameObject()->name +
                           ": TrainSound needs two AudioSources on its object (idle, moving)");
    if (auto* moving = Source(1)) {
        moving->Stop();
        moving->pitch = 0.3f;
        moving->volume = 0.3f;
    }
    if (auto* idle = Source(0)) idle->volume = 0.3f;
}

void TrainSound::StartMovingSound() {
    if (auto* idle = Source(0)) idle->volume = 0.3f;
    if (auto* moving = Source(1)) {
        moving->spatialBlend = 0.5f;
        moving->Play();
        // Undoes the 0.3 pitch from OnEnable; the volume is left as it was.
        moving->pitch = 1.0f;
    }
}

void TrainSound::StopMovingSound() {
    if (auto* moving = Source(1)) moving->Stop();
    if (auto* idle = Source(0)) {
        idle->Play();
        idle->volume = 0.3f;
    }
}

ENGINE_REGISTER_TYPE(TrainSound, engine::Behaviour) {
    type.field("Sources", &TrainSound::Sources).field("instance", &TrainSound::instance);
    type.method("StartMovingSound", &TrainSound::StartMovingSound)
        .method("StopMovingSound", &TrainSound::StopMovingSound);
}
