/*
 * Mixes a fixed pool of voices into interleaved 16-bit stereo. A caller acquires a voice number,
 * sets its gain, pitch and position, and plays a clip on it; Render then sums the playing voices
 * in float and clamps the result. Control calls and Render may come from different threads, so the
 * public methods take the same lock, and a change takes effect between Render calls. Clips are
 * held as plain pointers, so ForgetClip must run before a clip's samples go away.
 */
#include "engine/audio/internal/AudioMixer.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer::AudioMixer(int rate) : rate_(std::max(rate, 1)) {}

// Turns a 1-based voice number into its slot, or null for 0, a number out of range or a voice not
// held. Takes no lock itself: callers already hold it, and locking a std::mutex twice on one
// thread is not allowed.
AudioMixer::Voice* AudioMixer::Find(int voice) {
    if (voice < 1 || voice > kVoices || !voices_[voice - 1].held) return nullptr;
    return &voices_[voice - 1];
}

const AudioMixer::Voice* AudioMixer::Find(int voice) const {
    if (voice < 1 || voice > kVoices || !voices_[voice - 1].held) return nullptr;
    return &voices_[voice - 1];
}

int AudioMixer::Acquire() {
    std::lock_guard<std::mutex> g(lock_);
    for (int i = 0; i < kVoices; ++i)
        if (!voices_[i].held) {
            // Resets the slot so the new holder does not inherit the previous one's settings.
            voices_[i] = Voice{};
            voices_[i].held = true;
            return i + 1;
        }
    return 0;
}

void AudioMixer::Release(int voice) {
    std::lock_guard<std::mutex> g(lock_);
    if (Voice* v = Find(voice)) *v = Voice{};
}

int AudioMixer::held() const {
    std::lock_guard<std::mutex> g(lock_);
    int n = 0;
    for (const Voice& v : voices_)
        n += v.held ? 1 : 0;
    return n;
}

void AudioMixer::Play(int voice, const AudioClip* clip, double offsetSeconds) {
    std::lock_guard<std::mutex> g(lock_);
    Voice* v = Find(voice);
    if (!v) return;
    v->clip = clip;
    // Stopped until the clip proves playable, so a null or empty clip also ends whatever the voice
    // was playing.
    v->state = State::Stopped;
    v->position = 0;
    if (!clip || clip->samples() == 0 || clip->frequency <= 0) return;
    // Positions count the clip's own sample frames: 0.5 s into a 22050 Hz clip is frame 11025. An
    // offset outside the clip starts at 0.
    const double at = offsetSeconds * clip->frequency;
    v->position = at >= 0 && at < clip->samples() ? at : 0;
    v->state = State::Playing;
}

void AudioMixer::Stop(int voice) {
    std::lock_guard<std::mutex> g(lock_);
    if (Voice* v = Find(voice)) {
        v->state = State::Stopped;
        v->clip = nullptr;
        v->position = 0;
    }
}

void AudioMixer::Pause(int voice) {
    std::lock_guard<std::mutex> g(lock_);
    Voice* v = Find(voice);
    if (v && v->state == State::Playing) v->state = State::Paused;
}

void AudioMixer::Resume(int voice) {
    std::lock_guard<std::mutex> g(lock_);
    Voice* v = Find(voice);
    if (v && v->state == State::Paused) v->state = State::Playing;
}

AudioMixer::State AudioMixer::state(int voice) const {
    std::lock_guard<std::mutex> g(lock_);
    const Voice* v = Find(voice);
    return v ? v->state : State::Stopped;
}

double AudioMixer::time(int voice) const {
    std::lock_guard<std::mutex> g(lock_);
    const Voice* v = Find(voice);
    if (!v || v->state == State::Stopped || !v->clip) return 0;
    // Play lets a voice leave Stopped only with a positive frequency, so this does not divide by
    // zero.
    return v->position / v->clip->frequency;
}

void AudioMixer::SetTime(int voice, double seconds) {
    std::lock_guard<std::mutex> g(lock_);
    Voice* v = Find(voice);
    if (!v || !v->clip) return;
    // The state is left alone, so a paused voice stays paused at its new position. Times outside
    // the clip go to the start.
    const double at = seconds * v->clip->frequency;
    v->position = at >= 0 && at < v->clip->samples() ? at : 0;
}

void AudioMixer::ForgetClip(const AudioClip* clip) {
    std::lock_guard<std::mutex> g(lock_);
    // Runs under the lock Render takes, so once this returns the mixer no longer reads the clip.
    for (Voice& v : voices_)
        if (v.clip == clip) {
            v.clip = nullptr;
            v.state = State::Stopped;
            v.position = 0;
        }
}

void AudioMixer::SetParams(int voice, float gain, float pitch, bool loop) {
    std::lock_guard<std::mutex> g(lock_);
    Voice* v = Find(voice);
    if (!v) return;
    v->gain = std::clamp(gain, 0.0f, 1.0f);
    v->pitch = std::clamp(pitch, 0.01f, 10.0f);
    v->loop = loop;
    UpdatePan(*v);
}

void AudioMixer::SetPosition(int voice, const Vector3& relative, float minDistance,
                             float maxDistance) {
    std::lock_guard<std::mutex> g(lock_);
    Voice* v = Find(voice);
    if (!v) return;
    v->relative = relative;
    v->minDistance = minDistance;
    v->maxDistance = maxDistance;
    UpdatePan(*v);
}

void AudioMixer::SetMasterGain(float gain) {
    std::lock_guard<std::mutex> g(lock_);
    master_ = std::clamp(gain, 0.0f, 1.0f);
}

// Recomputes the left and right gains from the voice's gain, distance and direction. Example: gain
// 1, relative (3, 0, 4) and range 1 to 500 give distance 5, attenuation 0.2 and side 0.6, so left
// is about 0.08 and right about 0.18.
void AudioMixer::UpdatePan(Voice& v) {
    const Vector3& p = v.relative;
    const float distance = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    float attenuation = 1;
    // A zero minimum or a reversed range turns attenuation off, which also keeps the division
    // below away from zero.
    if (v.minDistance > 0 && v.maxDistance >= v.minDistance) {
        const float d = std::clamp(distance, v.minDistance, v.maxDistance);
        attenuation = v.minDistance / d;
    }
    // Constant-power pan by how far to the side the source is. The side never goes fully
    // silent (a source hard right still reaches the left ear a little, as from speakers).
    const float side = distance > 1e-4f ? p.x / distance : 0.0f;
    // Maps side -1..1 to 9..81 degrees. Straight ahead is 45 degrees, about 0.707 for each ear.
    const float angle = (0.8f * side + 1.0f) * 0.25f * 3.14159265f;
    const float g = v.gain * attenuation;
    v.left = g * std::cos(angle);
    v.right = g * std::sin(angle);
}

// Adds one voice to the accumulator, resampling by linear interpolation, and moves its position
// on. The caller holds the lock and has checked that the voice has a clip.
void AudioMixer::MixVoice(Voice& v, float* acc, int frames) {
    const AudioClip& c = *v.clip;
    const int16_t* data = c.data.data();
    const int n = c.samples();
    const bool stereo = c.channels == 2;
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output steps by 0.5.
    const double step = static_cast<double>(v.pitch) * c.frequency / rate_;
    // A stereo clip keeps its sides; both carry the voice's gain and attenuation.
    const float l = stereo ? (v.left + v.right) * 0.7071f : v.left;
    const float r = stereo ? l : v.right;
    double pos = v.position;
    for (int i = 0; i < frames; ++i) {
        const int a = static_cast<int>(pos);
        // The last frame blends into the first when looping, which avoids a click at the seam;
        // otherwise it blends with itself, so nothing is read past the end.
        const int b = a + 1 < n ? a + 1 : (v.loop ? 0 : a);
        const float t = static_cast<float>(pos - a);
        if (stereo) {
            const float s0 = data[2 * a] + (data[2 * b] - data[2 * a]) * t;
            const float s1 = data[2 * a + 1] + (data[2 * b + 1] - data[2 * a + 1]) * t;
            acc[2 * i] += s0 * l;
            acc[2 * i + 1] += s1 * r;
        } else {
            const float s = data[a] + (data[b] - data[a]) * t;
            acc[2 * i] += s * l;
            acc[2 * i + 1] += s * r;
        }
        pos += step;
        if (pos >= n) {
            if (!v.loop) {
                v.state = State::Stopped;
                v.position = 0;
                // The rest of the chunk gets nothing from this voice; what other voices added
                // stays.
                return;
            }
            // A large step can pass the end of a short clip more than once, so one subtraction
            // would not be enough. The fraction is kept, so the loop does not drift.
            pos = std::fmod(pos, static_cast<double>(n));
        }
    }
    v.position = pos;
}

void AudioMixer::Render(int16_t* out, int frames) {
    std::lock_guard<std::mutex> g(lock_);
    while (frames > 0) {
        // Works in pieces because acc_ has room for only kChunk stereo frames.
        const int n = std::min(frames, kChunk);
        std::fill(acc_, acc_ + 2 * n, 0.0f);
        for (Voice& v : voices_)
            if (v.held && v.state == State::Playing && v.clip) MixVoice(v, acc_, n);
        for (int i = 0; i < 2 * n; ++i) {
            const float s = acc_[i] * master_;
            // Clamped before the conversion so loud sums clip instead of wrapping: two voices
            // adding up to 60000 give 32767.
            out[i] = static_cast<int16_t>(std::lround(std::clamp(s, -32768.0f, 32767.0f)));
        }
        out += 2 * n;
        frames -= n;
    }
}

} // namespace engine
