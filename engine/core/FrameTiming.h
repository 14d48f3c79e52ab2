#pragma once
// Where a frame's time goes, in milliseconds of wall time on the main thread:
//   update   input, behaviours' updates and late updates, delayed calls, routines, tweens, UI
//   physics  the fixed steps (game fixed updates and the physics world)
//   submit   the renderer working out and issuing its draw calls (CPU side)
//   raster   waiting for the rasteriser: in a window, for this frame's draws (before the swap,
//            which would wait for them anyway); offscreen, for the frame before's (one frame
//            stays in flight, rasterised while the next one is updated and submitted)
//   present  handing the finished frame to the window or surface
//   idle     the rest of the frame (the frame-rate cap's sleep, event pumping)
// The engine marks the phases (Engine::Frame, the renderer, the video backend). Last frame and a
// rolling average over the last half second are kept; reading allocates nothing.
namespace engine {

struct FramePhases {
    double update = 0, physics = 0, submit = 0, raster = 0, present = 0, idle = 0, total = 0;
};

class FrameTiming {
  public:
    enum Phase { Update, Physics, Submit, Raster, Present };
    /// Starts a frame (closes the previous one: its total is the time between two starts).
    static void BeginFrame();
    /// Adds `ms` to a phase of the current frame.
    static void Add(Phase p, double ms);
    /// Milliseconds since an arbitrary start (steady clock).
    static double NowMs();
    /// The last complete frame.
    static const FramePhases& last();
    /// The mean of the frames completed in the last half-second window.
    static const FramePhases& average();
    /// Clears everything (engine shutdown, tests).
    static void Reset();
};

/// Adds the time from its construction to its end to a phase.
class ScopedPhase {
  public:
    explicit ScopedPhase(FrameTiming::Phase p) : phase_(p), start_(FrameTiming::NowMs()) {}
    ~ScopedPhase() { FrameTiming::Add(phase_, FrameTiming::NowMs() - start_); }
    ScopedPhase(const ScopedPhase&) = delete;
    ScopedPhase& operator=(const ScopedPhase&) = delete;

  private:
    FrameTiming::Phase phase_;
    double start_;
};

} // namespace engine
