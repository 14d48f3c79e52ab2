#pragma once
// The mixer output behind every audio source (internal to engine_audio).
//
// Opened on first use. In a window it plays the engine's mixer (AudioMixer) on the default sound
// device; headless, or when no device opens, the same mixer runs silently: the audio system
// renders it once per frame into a discarded buffer, so source states and play positions
// advance with the engine's (simulated) real time and stay deterministic. Tests may ask for a
// software model of the play positions instead (no mixer). Opening never fails.
#include <cstdint>

namespace engine {

class AudioClip;
class AudioMixer;

/// How sound is produced.
enum class AudioOutput {
    Closed,   // not opened yet
    Device,   // a real sound device, fed by the mixer on the device's thread
    Loopback, // the mixer rendered each frame on the main thread and discarded
    Software  // no mixer: play positions are modelled in software
};

/// The process-wide mixer. Everything runs on the main thread.
class AudioDevice {
  public:
    /// Opens the output on first call and returns it.
    static AudioOutput Output();
    /// Human-readable name of the current output.
    static const char* OutputName(AudioOutput o);
    /// Forces an output for the next Open (tests): closes the current one. Only valid while no
    /// voice holds a mixer source; returns false otherwise.
    static bool Reopen(AudioOutput wanted);
    /// True when sources play through the mixer (device or loopback).
    static bool Mixing();

    /// Renders `seconds` of sound on the loopback device (no-op for other outputs).
    static void Advance(double seconds);

    /// The mixer (opening the output), or null when sources are modelled in software. Owned
    /// here; it lives until the output closes (Reopen, or the end of the process).
    static AudioMixer* mixer();
    /// Stops every mixer voice playing `clip` (the clip is going away).
    static void ForgetClip(const AudioClip& clip);
    /// A new mixer voice, or 0 when none is left (the caller then models the voice itself).
    static unsigned NewSource();
    static void ReleaseSource(unsigned source);
    /// Mixer voices currently held.
    static int liveSources();

    /// Listener gain (the global volume).
    static void SetListenerGain(float gain);
    /// Sample frames rendered on the loopback device so far.
    static uint64_t renderedFrames();
    /// Peak of the last Advance on the loopback device, per channel (0 left, 1 right), 0..1.
    /// Lets tests hear what the mixer made of volumes and positions.
    static float lastPeak(int channel);
};

} // namespace engine
