#pragma once
// The frame-rate probe. It averages the per-frame rate over half-second windows, shows the best
// window average so far on the screen text of its object (yellow while the current average is
// below 20, green otherwise) and publishes it as `maxFps`, which levels read to decide on fog
// (fog only from 30 frames per second). Only windows closed after a 2 s warm-up may raise
// `maxFps`. It also fixes the target frame rate at 60. The counter on the screen is for
// people measuring: its text is off in play, F2 shows or hides it, and `showCounter` (the
// --show-fps flag) shows it from the start.
#include "engine/core/Component.h"

namespace engine {
class Text;
}

/// Frame-rate probe (see file comment).
class AvgFps : public engine::Behaviour {
  public:
    /// Best window average since the program started (after the warm-up); only ever rises.
    static float maxFps;
    /// Show the counter's text from the start (default: hidden until F2).
    static bool showCounter;
    /// Window length in seconds.
    float updateInterval = 0.5f;
    /// Sum of per-frame rates in the window.
    float accum = 0;
    /// Frames in the window.
    int frames = 0;
    /// Seconds left in the window.
    float timeleft = 0;
    /// Warm-up over: `maxFps` may be raised.
    bool start = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    /// Ends the warm-up (delayed call, 2 s after the probe starts).
    void StartCounting();

  private:
    engine::Text* text_ = nullptr;
};
