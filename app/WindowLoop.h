#pragma once
// The real-time loop of the game in a window: frames as fast as the target frame rate allows,
// window events turned into input, each frame presented.
#include "app/CommandLine.h"

namespace trainsim {

class ReplaySession;

class WindowLoop {
  public:
    /// Opens the window and plays from `cl.scene` (default: build index 0) until the window
    /// closes or the game quits. Returns the exit status: 0, or 3 (with a message on standard
    /// error saying how to run headless) when no window can be opened.
    /// With a `replay` session every frame time passes through it (recorded, or replaced by
    /// the recorded one), and a playback stops when its drive is over.
    static int Run(const CommandLine& cl, ReplaySession* replay = nullptr);
};

} // namespace trainsim
