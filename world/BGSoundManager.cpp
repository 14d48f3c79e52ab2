/*
 * Music and effects each have one audio source, and every use of them goes through Source, which
 * turns a missing one into a logged error and a null that the caller must test. Start fills the
 * source list, so it has to run before PlaySound or ChangeBGMusic can find anything. Both of those
 * stop their source before they check the clip number, so a wrong number leaves silence rather
 * than the old sound.
 */
#include "world/BGSoundManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include <string>

using engine::Log;

engine::Ref<BGSoundManager> BGSoundManager::instance;

void BGSoundManager::Start() {
    engine::AudioListener::LoadUserVolume(); // the player's volume setting, from the menu

    engine::DontDestroyOnLoad(gameObject());
    if (instance)
        engine::Destroy(gameObject());
    else
        instance = engine::Ref<BGSoundManager>(this);
    // Emptied first so that entries already in this registered field cannot shift the indices,
    // which decide the roles.
    Sources.clear();
    for (engine::AudioSource* s : gameObject()->GetComponents<engine::AudioSource>())
        Sources.emplace_back(s);
    if (engine::AudioSource* music = Source(0, "music")) music->Play();
}

// Only the upper bound is checked, so `index` must not be negative. `use` serves just the error
// text.
engine::AudioSource* BGSoundManager::Source(int index, const char* use) {
    if (index < static_cast<int>(Sources.size()) && Sources[index]) return Sources[index].get();
    // Content error: the object must carry the music source and the effect source.
    Log::Error("BGSoundManager on '" + gameObject()->name + "' has no audio source " +
               std::to_string(index) + " for the " + use +
               "; give its object two audio sources (music first, effects second)");
    return nullptr;
}

// All effects share one source, so a new effect cuts off the one still playing. With three clips
// listed, 0 to 2 play, while -1 or 3 is logged.
void BGSoundManager::PlaySound(int clip) {
    engine::AudioSource* fx = Source(1, "effects");
    if (!fx) return;
    fx->Stop();
    if (clip < 0 || clip >= static_cast<int>(SoundClips.size())) {
        Log::Error("BGSoundManager.PlaySound(" + std::to_string(clip) + "): SoundClips has " +
                   std::to_string(SoundClips.size()) +
                   " clips; list horn, brake and crash (0, 1, 2) in SoundClips");
        return;
    }
    fx->clip = SoundClips[clip];
    fx->Play();
}

void BGSoundManager::ChangeBGMusic(int music, bool loop) {
    engine::AudioSource* src = Source(0, "music");
    if (!src) return;
    src->Stop();
    if (music < 0 || music >= static_cast<int>(BGClip.size())) {
        Log::Error("BGSoundManager.ChangeBGMusic(" + std::to_string(music) + "): BGClip has " +
                   std::to_string(BGClip.size()) + " clips; list Menu and inGame (0, 1) in BGClip");
        return;
    }
    // Playback does not resume here: to hear the new clip, Play must be called on `Sources[0]`
    // afterwards.
    src->clip = BGClip[music];
    src->loop = loop;
}

ENGINE_REGISTER_TYPE(BGSoundManager, engine::Behaviour) {
    type.field("Sources", &BGSoundManager::Sources)
        .field("BGClip", &BGSoundManager::BGClip)
        .field("SoundClips", &BGSoundManager::SoundClips)
        .field("instance", &BGSoundManager::instance)
        .method("PlaySound", &BGSoundManager::PlaySound)
        .method("ChangeBGMusic", &BGSoundManager::ChangeBGMusic);
}
