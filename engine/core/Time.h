#pragma once
// Frame time. Scaled values follow `timeScale`; unscaled ("real") values do not. All in seconds.
#include <cstdint>

namespace engine {

struct Time {
    /// Scaled duration of the current frame (the fixed step inside FixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Exponentially smoothed scaled frame time.
    static float smoothDeltaTime();
    /// Scaled seconds since start-up, at the start of this frame.
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    /// Real seconds since start-up (the runner's simulated clock when headless).
    static float realtimeSinceStartup();
    static float fixedDeltaTime() { return 0.02f; }
    static float fixedTime();
    static float timeScale();
    /// 0 stops scaled time: fixed steps, delayed calls, scaled routine waits, tweens.
    static void setTimeScale(float s);
    static uint64_t frameCount();
    static bool inFixedTimeStep();
    /// Cap on the scaled time one frame may advance (bounds fixed steps per frame).
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float s);
    static int maxFixedStepsPerFrame();
    static void setMaxFixedStepsPerFrame(int n);
    /// Frame rate the windowed loop aims for; -1 = as fast as vsync allows.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
};

} // namespace engine
