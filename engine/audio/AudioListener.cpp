/*
 * Keeps the enabled listeners in a list ordered by when they were enabled, and takes the pose for
 * positional sound from the first. It also holds the two global volume factors and moves the
 * player's setting between Prefs and userVolume.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"

#include <algorithm>

namespace engine {

float AudioListener::volume = 1.0f;
float AudioListener::userVolume = 1.0f;

int AudioListener::LoadUserVolume() {
    // A stored 150 is read as 100 and gives a userVolume of 1.0; the stored value itself is not
    // rewritten.
    const int percent = std::clamp(Prefs::GetInt("MasterVolume", 100), 0, 100);
    userVolume = static_cast<float>(percent) / 100.0f;
    return percent;
}

void AudioListener::SetUserVolumePercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    Prefs::SetInt("MasterVolume", percent);
    userVolume = static_cast<float>(percent) / 100.0f;
}

namespace {
// Never destroyed: listeners still alive during static destruction may leave it.
std::vector<AudioListener*>& Listeners() {
    static auto* v = new std::vector<AudioListener*>();
    return *v;
}
void Unlist(AudioListener* l) {
    auto& v = Listeners();
    // Erasing keeps the order of the rest, so the next-longest enabled listener takes over.
    v.erase(std::remove(v.begin(), v.end(), l), v.end());
}
} // namespace

AudioListener::~AudioListener() {
    // Covers destruction without a prior OnDisable, which would leave a dangling pointer in the
    // list.
    if (listed_) Unlist(this);
}

void AudioListener::OnEnable() {
    if (!listed_) Listeners().push_back(this);
    listed_ = true;
}

void AudioListener::OnDisable() {
    if (listed_) Unlist(this);
    listed_ = false;
}

AudioListener* AudioListener::current() {
    auto& v = Listeners();
    return v.empty() ? nullptr : v.front();
}

ListenerPose AudioListener::Pose() {
    ListenerPose p;
    if (AudioListener* l = current()) {
        p.position = l->transform()->position();
        p.rotation = l->transform()->rotation();
    }
    return p;
}

ENGINE_REGISTER_TYPE(AudioListener, Behaviour) {
    type.field("volume", &AudioListener::volume);
    type.field("userVolume", &AudioListener::userVolume);
}

} // namespace engine
