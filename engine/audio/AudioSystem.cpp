#include "engine/audio/internal/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

AudioOutput AudioSystem::output() {
    return AudioDevice::Output();
}

bool AudioSystem::UseOutput(AudioOutput o) {
    return AudioDevice::Reopen(o);
}

void AudioSystem::Step(float realDt) {
    const auto& sources = AudioSource::Active();
    // Nothing opens the mixer until something has played.
    if (sources.empty() && AudioDevice::liveSources() == 0) return;
    AudioDevice::Output();
    auto unit = [](float x) { return x < 0 ? 0.0f : (x > 1 ? 1.0f : x); };
    AudioDevice::SetListenerGain(unit(AudioListener::volume) * unit(AudioListener::userVolume));
    const ListenerPose pose = AudioListener::Pose();
    // Refresh may destroy finished one-shot objects, which only leave the list at the end of
    // the frame, so plain indexing is safe here.
    for (size_t i = 0; i < sources.size(); ++i)
        sources[i]->Refresh(pose, realDt);
    AudioDevice::Advance(realDt);
}

namespace {
class AudioFrameSystem final : public System {
  public:
    AudioFrameSystem() {
        order = 100; // after tweens have moved things
        Engine::AddSystem(this);
    }
    void OnLateFrame() override { AudioSystem::Step(Time::unscaledDeltaTime()); }
};
AudioFrameSystem gAudioFrameSystem;
} // namespace

} // namespace engine
