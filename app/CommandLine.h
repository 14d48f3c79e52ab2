#pragma once
// The flags of the trainsim executable.
#include <string>
#include <vector>

namespace trainsim {

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool autopilot = false;
    bool showFps = false; // --show-fps: the frame-rate counter from the start
    bool verbose = false; // --verbose: debug lines on the console too
    std::string script;   // a file, or "-" for standard input
    std::string dataDir;  // empty: a fresh temporary folder headless, the user's folder in a window
    std::string content;  // empty: the source tree's content folder
    std::string scene;    // --scene NAME
    std::string screenshot;
    std::string record; // --record FILE: the replay to write
    std::string replay; // --replay FILE: the replay to play
    int frames = -1;    // --frames N; -1 when not given
    int fps = 60;
    int width = 1280, height = 800;
    bool screenGiven = false; // --screen was given (a window then opens at that size)

    /// Reads argv; false with `error` set for an unknown flag or a bad value.
    bool Parse(int argc, char** argv, std::string& error);
    static const char* Usage();
};

} // namespace trainsim
