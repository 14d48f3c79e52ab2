#include "engine/audio/internal/AudioVoice.h"

#include "engine/audio/internal/AudioDevice.h"

#include <AL/al.h>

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
    if (!(offset >= 0.0f) || offset >= len) offset = 0.0f;
    if (!source_) source_ = AudioDevice::NewSource();
    const unsigned buffer = source_ ? AudioDevice::BufferFor(*clip_) : 0;
    if (source_ && buffer) {
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        // A fresh buffer binding resets nothing else, but force every parameter out again.
        gain_ = pitch_ = minD_ = maxD_ = -1;
        loop_ = -1;
        pos_ = {1e30f, 0, 0};
        alSourcef(source_, AL_SEC_OFFSET, offset); // applied by the play below
        alSourcePlay(source_);
        return;
    }
    // No mixer source: model the play position.
    if (source_) {
        AudioDevice::ReleaseSource(source_);
        source_ = 0;
    }
    softPlaying_ = true;
    softPos_ = offset;
}

void AudioVoice::Stop() {
    paused_ = false;
    softPlaying_ = false;
    softPos_ = 0;
    if (source_) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
    }
    clip_.reset();
}

void AudioVoice::Pause() {
    if (!playing()) return;
    paused_ = true;
    if (source_) alSourcePause(source_);
}

void AudioVoice::Resume() {
    if (!paused_) return;
    paused_ = false;
    if (source_) alSourcePlay(source_);
}

bool AudioVoice::playing() const {
    if (!clip_ || paused_) return false;
    if (!source_) return softPlaying_;
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float AudioVoice::time() const {
    if (!clip_) return 0.0f;
    if (!source_) return softPlaying_ ? static_cast<float>(softPos_) : 0.0f;
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED) return 0.0f;
    ALfloat t = 0;
    alGetSourcef(source_, AL_SEC_OFFSET, &t);
    return t;
}

void AudioVoice::setTime(float seconds) {
    if (!clip_) return;
    const float len = clip_->length();
    if (!(seconds >= 0.0f)) seconds = 0.0f;
    if (seconds >= len) seconds = len > 0 ? std::fmod(seconds, len) : 0.0f;
    if (source_)
        alSourcef(source_, AL_SEC_OFFSET, seconds);
    else
        softPos_ = seconds;
}

void AudioVoice::SetParams(float gain, float pitch, bool loop) {
    if (!source_) {
        pitch_ = pitch;
        loop_ = loop ? 1 : 0;
        return;
    }
    if (gain != gain_) alSourcef(source_, AL_GAIN, gain_ = gain);
    if (pitch != pitch_) alSourcef(source_, AL_PITCH, pitch_ = pitch);
    if ((loop ? 1 : 0) != loop_) alSourcei(source_, AL_LOOPING, (loop_ = loop ? 1 : 0));
}

void AudioVoice::SetRelativePosition(const Vector3& p, float minDistance, float maxDistance) {
    if (!source_) return;
    if (p.x != pos_.x || p.y != pos_.y || p.z != pos_.z) {
        pos_ = p;
        // The mixer's axes are right-handed with -z ahead; ours are left-handed with +z ahead.
        alSource3f(source_, AL_POSITION, p.x, p.y, -p.z);
    }
    if (minDistance != minD_) alSourcef(source_, AL_REFERENCE_DISTANCE, minD_ = minDistance);
    if (maxDistance != maxD_) alSourcef(source_, AL_MAX_DISTANCE, maxD_ = maxDistance);
}

void AudioVoice::Advance(float dt) {
    if (source_ || !softPlaying_ || paused_ || !clip_) return;
    const double len = clip_->length();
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
    Stop();
    if (source_) AudioDevice::ReleaseSource(source_);
    source_ = 0;
}

} // namespace engine
