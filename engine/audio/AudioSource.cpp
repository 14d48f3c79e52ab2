#include "engine/audio/AudioSource.h"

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

AudioSource::~AudioSource() {
    Leave();
}

void AudioSource::OnEnable() {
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
    main_.Release();
    for (auto& v : oneShots_)
        v.Release();
}

void AudioSource::Leave() {
    if (activeSlot_ < 0) return;
    // Swap-remove keeps the per-frame list free of allocation and of holes.
    auto& v = ActiveList();
    const int slot = activeSlot_;
    if (slot < static_cast<int>(v.size()) && v[slot] == this) {
        v[slot] = v.back();
        v[slot]->activeSlot_ = slot;
        v.pop_back();
    }
    activeSlot_ = -1;
}

bool AudioSource::isPlaying() const {
    if (main_.playing()) return true;
    for (const auto& v : oneShots_)
        if (v.playing()) return true;
    return false;
}

float AudioSource::time() const {
    if (main_.clip()) return main_.time();
    return pendingTime_ > 0 ? pendingTime_ : 0.0f;
}

void AudioSource::setTime(float seconds) {
    if (main_.clip() && (main_.playing() || main_.paused()))
        main_.setTime(seconds);
    else
        pendingTime_ = seconds;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        if (!warnedInactive_)
            Log::Warning("AudioSource on '" + gameObject()->name +
                         "': cannot play while the source is disabled or its object inactive");
        warnedInactive_ = true;
        return;
    }
    if (!clip) return;
    main_.Play(clip, pendingTime_ > 0 ? pendingTime_ : 0.0f);
    pendingTime_ = -1.0f;
    Apply(main_, 1.0f, AudioListener::Pose());
}

void AudioSource::Stop() {
    main_.Stop();
    for (auto& v : oneShots_)
        v.Stop();
    pendingTime_ = -1.0f;
}

void AudioSource::Pause() {
    main_.Pause();
    for (auto& v : oneShots_)
        v.Pause();
}

void AudioSource::UnPause() {
    main_.Resume();
    for (auto& v : oneShots_)
        v.Resume();
}

void AudioSource::PlayOneShot(Ref<AudioClip> c, float volumeScale) {
    if (!c || !isActiveAndEnabled()) return;
    // Prefer a free voice; otherwise the oldest one gives way.
    int slot = -1;
    for (int i = 0; i < kMaxOneShots && slot < 0; ++i)
        if (!oneShots_[i].playing() && !oneShots_[i].paused()) slot = i;
    if (slot < 0) slot = nextOneShot_;
    nextOneShot_ = (slot + 1) % kMaxOneShots;
    oneShotScale_[slot] = volumeScale;
    oneShots_[slot].Play(c, 0.0f);
    Apply(oneShots_[slot], volumeScale, AudioListener::Pose());
}

void AudioSource::PlayClipAtPoint(Ref<AudioClip> c, Vector3 position, float vol) {
    if (!c) return;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform()->setPosition(position);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = c;
    s->spatialBlend = 1.0f;
    s->volume = vol;
    s->destroyWhenDone = true;
    s->Play();
}

void AudioSource::Apply(AudioVoice& v, float scale, const ListenerPose& listener) {
    const float gain = mute ? 0.0f : Clamp(volume * scale, 0.0f, 1.0f);
    v.SetParams(gain, Clamp(pitch, 0.01f, 10.0f), &v == &main_ ? loop : false);
    const float blend = Clamp(spatialBlend, 0.0f, 1.0f);
    Vector3 rel{0, 0, 0};
    if (blend > 0.0f) {
        const Vector3 d = transform()->position() - listener.position;
        rel = (Quaternion::Inverse(listener.rotation) * d) * blend;
    }
    v.SetRelativePosition(rel, std::max(minDistance, 0.0f), std::max(maxDistance, 0.0f));
}

void AudioSource::Refresh(const ListenerPose& listener, float dt) {
    if (main_.clip()) {
        Apply(main_, 1.0f, listener);
        main_.Advance(dt);
    }
    for (int i = 0; i < kMaxOneShots; ++i) {
        if (!oneShots_[i].clip()) continue;
        Apply(oneShots_[i], oneShotScale_[i], listener);
        oneShots_[i].Advance(dt);
    }
    if (destroyWhenDone && !isPlaying()) {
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
