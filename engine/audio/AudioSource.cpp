/*
 * Drives one voice for a source's own clip and a small pool for its one-shots. Play and
 * PlayOneShot start a voice and set its parameters at once; Refresh sets them again on later
 * updates and advances the voices. Enabled sources stand in a shared list, and each remembers its
 * own slot there so it can leave without a search. Disabling stops the sound and leaves the list,
 * while removal also releases the voices.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/internal/AudioVoice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

namespace {
// Never destroyed: sources still alive during static destruction may leave it.
std::vector<AudioSource*>& ActiveList() {
    static auto* v = new std::vector<AudioSource*>();
    return *v;
}
float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
} // namespace

const std::vector<AudioSource*>& AudioSource::Active() {
    return ActiveList();
}

struct AudioSource::Voices {
    AudioVoice main;
    AudioVoice oneShots[kMaxOneShots];
};

AudioSource::AudioSource() : voices_(std::make_unique<Voices>()) {}

AudioSource::~AudioSource() {
    Leave();
}

void AudioSource::OnEnable() {
    // A slot of -1 means not listed, so a repeated enable does not add the source twice.
    if (activeSlot_ < 0) {
        auto& v = ActiveList();
        activeSlot_ = static_cast<int>(v.size());
        v.push_back(this);
    }
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Leave();
}

void AudioSource::OnRemoved() {
    Leave();
    voices_->main.Release();
    for (auto& v : voices_->oneShots)
        v.Release();
}

void AudioSource::Leave() {
    if (activeSlot_ < 0) return;
    // Swap-remove keeps the per-frame list free of allocation and of holes.
    auto& v = ActiveList();
    const int slot = activeSlot_;
    if (slot < static_cast<int>(v.size()) && v[slot] == this) {
        v[slot] = v.back();
        // The moved source must learn its new slot. If A leaves [A, B, C], C moves to slot 0 and
        // the list becomes [C, B].
        v[slot]->activeSlot_ = slot;
        v.pop_back();
    }
    // Has to come after the swap: when this source is the last entry, the line that updates the
    // moved source writes to this same field.
    activeSlot_ = -1;
}

bool AudioSource::isPlaying() const {
    if (voices_->main.playing()) return true;
    for (const auto& v : voices_->oneShots)
        if (v.playing()) return true;
    return false;
}

float AudioSource::time() const {
    // While the voice has a clip its own position counts; otherwise this reports where the next
    // Play would start.
    if (voices_->main.clip()) return voices_->main.time();
    return pendingTime_ > 0 ? pendingTime_ : 0.0f;
}

void AudioSource::setTime(float seconds) {
    // Only a playing or paused voice can be moved directly. In other states the time is kept for
    // the next Play.
    if (voices_->main.clip() && (voices_->main.playing() || voices_->main.paused()))
        voices_->main.setTime(seconds);
    else
        pendingTime_ = seconds;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        // Warns once per source, so a caller that retries every frame does not flood the log.
        if (!warnedInactive_)
            Log::Warning("AudioSource on '" + gameObject()->name +
                         "': cannot play while the source is disabled or its object inactive");
        warnedInactive_ = true;
        return;
    }
    if (!clip) return;
    voices_->main.Play(clip, pendingTime_ > 0 ? pendingTime_ : 0.0f);
    // The stored time serves one start only: after setTime(2) on a stopped source, Play begins at
    // 2 s and the following Play at 0.
    pendingTime_ = -1.0f;
    // Applied right away, so the voice does not wait for the next Refresh with old gain and
    // position.
    Apply(voices_->main, 1.0f, AudioListener::Pose());
}

void AudioSource::Stop() {
    voices_->main.Stop();
    for (auto& v : voices_->oneShots)
        v.Stop();
    pendingTime_ = -1.0f;
}

void AudioSource::Pause() {
    voices_->main.Pause();
    for (auto& v : voices_->oneShots)
        v.Pause();
}

void AudioSource::UnPause() {
    voices_->main.Resume();
    for (auto& v : voices_->oneShots)
        v.Resume();
}

void AudioSource::PlayOneShot(Ref<AudioClip> c, float volumeScale) {
    if (!c || !isActiveAndEnabled()) return;
    // Prefer a free voice; otherwise the oldest one gives way.
    int slot = -1;
    // Paused one-shots count as busy, because UnPause must still be able to resume them.
    for (int i = 0; i < kMaxOneShots && slot < 0; ++i)
        if (!voices_->oneShots[i].playing() && !voices_->oneShots[i].paused()) slot = i;
    // With no free slot, the one after the slot used last is taken over, cutting off its sound.
    if (slot < 0) slot = nextOneShot_;
    nextOneShot_ = (slot + 1) % kMaxOneShots;
    // Remembered per slot because Refresh recomputes the gain from the current volume and needs
    // this factor again.
    oneShotScale_[slot] = volumeScale;
    voices_->oneShots[slot].Play(c, 0.0f);
    Apply(voices_->oneShots[slot], volumeScale, AudioListener::Pose());
}

void AudioSource::PlayClipAtPoint(Ref<AudioClip> c, Vector3 position, float vol) {
    if (!c) return;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform()->setPosition(position);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = c;
    // Fully positional, unlike the default of 0, or the position given would not be heard.
    s->spatialBlend = 1.0f;
    s->volume = vol;
    s->destroyWhenDone = true;
    s->Play();
}

// Turns the source's fields into voice parameters. The gain is clamped after scaling, so volume
// 0.8 with scale 2 gives 1. Only the main voice may loop; a looping one-shot would never finish.
void AudioSource::Apply(AudioVoice& v, float scale, const ListenerPose& listener) {
    const float gain = mute ? 0.0f : Clamp(volume * scale, 0.0f, 1.0f);
    v.SetParams(gain, Clamp(pitch, 0.01f, 10.0f), &v == &voices_->main ? loop : false);
    const float blend = Clamp(spatialBlend, 0.0f, 1.0f);
    Vector3 rel{0, 0, 0};
    if (blend > 0.0f) {
        const Vector3 d = transform()->position() - listener.position;
        // The inverse rotation turns the world offset into the listener's axes, where x is the
        // side. Blend shrinks the offset: a source 10 m to the right at blend 0.5 is placed at 5
        // m, and at 0 it sits on the listener, centred and unattenuated.
        rel = (Quaternion::Inverse(listener.rotation) * d) * blend;
    }
    v.SetRelativePosition(rel, std::max(minDistance, 0.0f), std::max(maxDistance, 0.0f));
}

void AudioSource::Refresh(const ListenerPose& listener, float dt) {
    if (voices_->main.clip()) {
        Apply(voices_->main, 1.0f, listener);
        voices_->main.Advance(dt);
    }
    for (int i = 0; i < kMaxOneShots; ++i) {
        // A voice without a clip has nothing to update. The same test guards the main voice above.
        if (!voices_->oneShots[i].clip()) continue;
        Apply(voices_->oneShots[i], oneShotScale_[i], listener);
        voices_->oneShots[i].Advance(dt);
    }
    if (destroyWhenDone && !isPlaying()) {
        // Cleared first so that another Refresh does not request the destruction again.
        destroyWhenDone = false;
        Destroy(gameObject());
    }
}

ENGINE_REGISTER_TYPE(AudioSource, Behaviour) {
    type.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance);
    type.property<bool>("isPlaying", [](AudioSource& s) { return s.isPlaying(); });
    // Registered as a property with a getter and setter, so writes go through setTime and its
    // choice between seeking and storing.
    type.property<float>(
        "time", [](AudioSource& s) { return s.time(); },
        [](AudioSource& s, const float& t) { s.setTime(t); });
    type.method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause)
        .method("PlayOneShot", &AudioSource::PlayOneShot);
}

} // namespace engine
