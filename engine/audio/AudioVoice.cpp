/*
 * Plays one clip either on a mixer voice or, when none can be had, by counting time in software.
 * Play picks the route, and the other calls follow source_: while it is non-zero and a mixer
 * exists they forward to AudioMixer, otherwise they work on the soft fields. Software positions
 * move through Advance, mixer positions as the mixer renders. Stop keeps the mixer source for the
 * next Play; Release hands it back.
 */
#include "engine/audio/internal/AudioVoice.h"

#include "engine/audio/internal/AudioDevice.h"
#include "engine/audio/internal/AudioMixer.h"

#include <cmath>

namespace engine {

void AudioVoice::Play(const Ref<AudioClip>& clip, float offset) {
    Stop();
    clip_ = clip;
    paused_ = false;
    if (!clip_ || clip_->samples() == 0) {
        clip_.reset();
        return;
    }
    const float len = clip_->length();
    // Written as a negation so that a NaN offset also restarts at 0, as does one at or past the
    // end.
    if (!(offset >= 0.0f) || offset >= len) offset = 0.0f;
    if (!source_) source_ = AudioDevice::NewSource();
    if (AudioMixer* m = source_ ? AudioDevice::mixer() : nullptr) {
        // Every parameter goes out again with the next SetParams / SetRelativePosition.
        gain_ = pitch_ = minD_ = maxD_ = -1;
        // Matches neither 0 nor 1, so the unchanged check in SetParams must fail once whatever
        // gain and pitch come next.
        loop_ = -1;
        pos_ = {1e30f, 0, 0};
        m->Play(static_cast<int>(source_), clip_.get(), offset);
        return;
    }
    // No mixer voice: model the play position.
    source_ = 0;
    softPlaying_ = true;
    softPos_ = offset;
}

void AudioVoice::Stop() {
    paused_ = false;
    softPlaying_ = false;
    softPos_ = 0;
    // The mixer lets go of the samples before the clip may go.
    if (AudioMixer* m = source_ ? AudioDevice::mixer() : nullptr)
        m->Stop(static_cast<int>(source_));
    clip_.reset();
}

void AudioVoice::Pause() {
    // An ended or already paused voice is left alone, so Resume cannot revive a finished clip.
    if (!playing()) return;
    paused_ = true;
    if (AudioMixer* m = source_ ? AudioDevice::mixer() : nullptr)
        m->Pause(static_cast<int>(source_));
}

void AudioVoice::Resume() {
    if (!paused_) return;
    paused_ = false;
    if (AudioMixer* m = source_ ? AudioDevice::mixer() : nullptr)
        m->Resume(static_cast<int>(source_));
}

bool AudioVoice::playing() const {
    if (!clip_ || paused_) return false;
    AudioMixer* m = source_ ? AudioDevice::mixer() : nullptr;
    if (!m) return softPlaying_;
    return m->state(static_cast<int>(source_)) == AudioMixer::State::Playing;
}

float AudioVoice::time() const {
    if (!clip_) return 0.0f;
    AudioMixer* m = source_ ? AudioDevice::mixer() : nullptr;
    if (!m) return softPlaying_ ? static_cast<float>(softPos_) : 0.0f;
    return static_cast<float>(m->time(static_cast<int>(source_)));
}

void AudioVoice::setTime(float seconds) {
    if (!clip_) return;
    const float len = clip_->length();
    if (!(seconds >= 0.0f)) seconds = 0.0f;
    // Wraps rather than clamps: 1.3 s into a 0.5 s clip lands at 0.3 s.
    if (seconds >= len) seconds = len > 0 ? std::fmod(seconds, len) : 0.0f;
    if (AudioMixer* m = source_ ? AudioDevice::mixer() : nullptr)
        m->SetTime(static_cast<int>(source_), seconds);
    else
        softPos_ = seconds;
}

void AudioVoice::SetParams(float gain, float pitch, bool loop) {
    AudioMixer* m = source_ ? AudioDevice::mixer() : nullptr;
    if (!m) {
        // Gain is dropped because the model makes no sound; pitch and loop are what Advance reads.
        pitch_ = pitch;
        loop_ = loop ? 1 : 0;
        return;
    }
    if (gain == gain_ && pitch == pitch_ && (loop ? 1 : 0) == loop_) return;
    gain_ = gain;
    pitch_ = pitch;
    loop_ = loop ? 1 : 0;
    m->SetParams(static_cast<int>(source_), gain, pitch, loop);
}

void AudioVoice::SetRelativePosition(const Vector3& p, float minDistance, float maxDistance) {
    AudioMixer* m = source_ ? AudioDevice::mixer() : nullptr;
    if (!m) return;
    if (p.x == pos_.x && p.y == pos_.y && p.z == pos_.z && minDistance == minD_ &&
        maxDistance == maxD_)
        return;
    pos_ = p;
    minD_ = minDistance;
    maxD_ = maxDistance;
    m->SetPosition(static_cast<int>(source_), p, minDistance, maxDistance);
}

void AudioVoice::Advance(float dt) {
    if (source_ || !softPlaying_ || paused_ || !clip_) return;
    const double len = clip_->length();
    // A pitch of zero or below advances at normal speed, so the model still reaches the clip's
    // end.
    softPos_ += static_cast<double>(dt) * (pitch_ > 0 ? pitch_ : 1.0f);
    if (softPos_ < len) return;
    if (loop_ == 1 && len > 0) {
        softPos_ = std::fmod(softPos_, len);
    } else {
        softPlaying_ = false;
        softPos_ = 0;
    }
}

void AudioVoice::Release() {
    // Stop needs source_ to make the mixer drop the clip, so it comes before the source is given
    // back.
    Stop();
    if (source_) AudioDevice::ReleaseSource(source_);
    source_ = 0;
}

} // namespace engine
