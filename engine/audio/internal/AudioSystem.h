#pragma once
// The frame-loop hook of the audio module: once per frame, after late updates and tweens, it
// applies the global volume, moves every playing source relative to the listener, and renders
// the frame's real time on the silent mixer when there is no sound device.
#include "engine/audio/internal/AudioDevice.h"

namespace engine {

/// Static facade over the audio module's state (the System itself registers at start-up).
class AudioSystem {
  public:
    /// The output in use (opening it on first call).
    static AudioOutput output();
    /// Switches the output for tests; only while no source holds a mixer voice. False if busy.
    static bool UseOutput(AudioOutput o);
    /// Runs the per-frame audio update for `realDt` seconds (the frame loop calls it).
    static void Step(float realDt);
};

} // namespace engine
