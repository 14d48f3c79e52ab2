#pragma once
// The render scale: the 3D scene is drawn at a fraction of the screen's resolution and scaled up
// (bilinear) before the UI and HUD are drawn over it at full size, so fill-bound devices (software
// rasterisers, small GPUs) hold their frame rate.
//
// The player's setting is the stored integer "RenderScale": 0 (absent) is automatic, 50 to 100 a
// fixed percentage. It is read from the store on every use, so a value written there by anyone
// takes effect from the next frame. Automatic starts at 100 % and steps down by 12.5 % (to 50 % at
// most) while the frame's busy time (update, physics, render submit and rasteriser wait: not the
// present, which includes waiting for vertical sync, nor the frame-rate cap's sleep) stays above 15
// ms for a second, and back up once the busy time scaled by the larger area would stay under 12.5
// ms for three seconds. Automatic adjusts only in a window; offscreen output (tests, screenshots,
// build tools) stays at 100 % unless a percentage is set, so pictures are the same on every run.
namespace engine {

class RenderScale {
  public:
    /// The scale the next frame is drawn at, 0.5 to 1.
    static float current();
    /// The player's setting: 0 automatic, else 50..100 (percent).
    static int setting();
    /// Stores the setting (values outside 50..100 other than 0 are clamped into it).
    static void SetSetting(int percent);
    /// Called once per frame by the renderer with the last frame's busy milliseconds.
    static void Step(double busyMs, double frameMs);
    /// Automatic and allowed: the renderer then measures the rasteriser wait every frame.
    static bool autoActive();
    /// Whether automatic scaling may adjust (the video backend: true in a window).
    static void SetAutoAllowed(bool allowed);
    /// Back to 100 % and automatic, forgetting the measurements (engine shutdown, tests).
    static void Reset();
};

} // namespace engine
