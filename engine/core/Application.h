#pragma once
// The application's own state as the platform reports it: going to the background and
// returning (the window losing its foreground, or a scenario's `background`/`foreground`).
#include <functional>

namespace engine {

class Application {
  public:
    /// The application goes to the background (true) or returns (false): every enabled
    /// behaviour of an active object gets OnApplicationPause, in scene order. Repeating the
    /// current state does nothing.
    static void SetPaused(bool paused);
    static bool isPaused();
    /// Asks the frame loop to end (Engine::RequestQuit).
    static void Quit();
};

} // namespace engine
