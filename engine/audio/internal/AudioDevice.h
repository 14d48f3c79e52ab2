#pragma once
// The mixer output behind every audio source (internal to engine_audio).
//
// Opened on first use. In a window it opens the default sound device; headless, or when no
// device opens, it mixes into OpenAL Soft's loopback device, which the audio system renders
// once per frame into a discarded buffer, so source states and play positions advance with the
// engine's (simulated) real time and stay deterministic. When even that fails, sources run on
// a software model of their play position. Opening never fails.
#include <cstdint>

namespace engine {

class AudioClip;

/// How sound is produced.
enum class AudioOutput {
    Closed,   // not opened yet
    Device,   // a real sound device
    Loopback, // OpenAL Soft's loopback device, rendered each frame and discarded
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
    /// True when sources play through OpenAL (device or loopback).
    static bool Mixing();

    /// Renders `seconds` of sound on the loopback device (no-op for other outputs).
    static void Advance(double seconds);

    /// Mixer buffer holding `clip`'s samples, created on first use; 0 when unavailable.
    static unsigned BufferFor(AudioClip& clip);
    static void ReleaseBuffer(unsigned buffer, unsigned generation);
    /// A new mixer source, or 0 when none is left (the caller then models the voice itself).
    static unsigned NewSource();
    static void ReleaseSource(unsigned source);
    /// Mixer sources currently held.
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
