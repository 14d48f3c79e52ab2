/*
 * Turns the program's arguments into the option fields of CommandLine and supplies the help text.
 * Parse goes through the arguments once from left to right, checks numbers as it meets them, and
 * tests combinations of options only after the last one. It stops at the first problem with a
 * message in `error`, and fields set before that point keep their new values, so the object should
 * not be used after a failure.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace trainsim {

namespace {
// The whole text must be a number: `12x` returns false although `out` has already become 12. A
// number too large for int also returns false, and there `out` keeps its old value.
bool ToInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
} // namespace

// One string literal, so the caller must not free it. The defaults named in the text are not set
// by Parse, and the options are listed separately there, so a change to either has to be repeated
// here.
const char* CommandLine::Usage() {
    return "usage: trainsim [--headless] [options]\n"
           "  (no flags)              play in a window, from the first scene of the build list\n"
           "  --headless              run without a window, with fixed frame steps\n"
           "  --script FILE|-         play a scenario script (- reads commands from standard\n"
           "                          input and answers each dump/echo at once); implies\n"
           "                          --headless\n"
           "  --data-dir DIR          stored settings, game data, log (headless default: a fresh\n"
           "                          temporary folder)\n"
           "  --content DIR           the content folder (default: the source tree's content/)\n"
           "  --fps N                 frames per second of real time (default 60)\n"
           "  --screen WxH            screen size in pixels (default 1280x800)\n"
           "  --scene NAME            start at this scene\n"
           "  --frames N              run N frames, then stop\n"
           "  --screenshot FILE       after the frames, write what the game shows as PNG\n"
           "                          (rendered offscreen; implies --headless)\n"
           "  --autopilot             let the autopilot drive\n"
           "  --show-fps              show the frame-rate counter (F2 shows or hides it)\n"
           "  --verbose               also print the debug lines (written every frame) on the\n"
           "                          console; the log file always has them\n"
           "  --record FILE           record the next level driven (its inputs) as a replay\n"
           "  --replay FILE           play a recorded replay back and compare its result\n"
           "                          (in a window, or headless with --headless)\n"
           "  --help                  this text\n"
           "Exit status: 0 done, 1 a failed expect/until, 2 a bad script or command line,\n"
           "3 no window could be opened.\n";
}

// When an option is repeated, the last one wins. Asking for help does not end the loop, so an
// unknown option after `--help` is still an error.
bool CommandLine::Parse(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next argument and moves `i` onto it, so the loop does not read it again as an
        // option. The argument is taken as it stands, even with a leading dash, which is what lets
        // `--script -` work.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            headless = true;
        else if (a == "--help" || a == "-h")
            help = true;
        else if (a == "--autopilot")
            autopilot = true;
        else if (a == "--verbose")
            verbose = true;
        else if (a == "--show-fps")
            showFps = true;
        else if (a == "--script") {
            if (!value(script)) return false;
            // A script or a screenshot turns headless on by itself, and no option turns it off
            // again.
            headless = true;
        } else if (a == "--data-dir") {
            if (!value(dataDir)) return false;
        } else if (a == "--content") {
            if (!value(content)) return false;
        } else if (a == "--record") {
            if (!value(record)) return false;
        } else if (a == "--replay") {
            if (!value(replay)) return false;
        } else if (a == "--scene") {
            if (!value(scene)) return false;
        } else if (a == "--screenshot") {
            if (!value(screenshot)) return false;
            headless = true; // rendered offscreen: no display needed
        } else if (a == "--frames") {
            if (!value(v)) return false;
            // Zero is accepted here, while `--fps` below starts at 1.
            if (!ToInt(v, frames) || frames < 0) {
                error = "--frames takes a whole number >= 0, not '" + v + "'";
                return false;
            }
        } else if (a == "--fps") {
            if (!value(v)) return false;
            if (!ToInt(v, fps) || fps < 1 || fps > 1000) {
                error = "--fps takes a whole number from 1 to 1000, not '" + v + "'";
                return false;
            }
        } else if (a == "--screen") {
            if (!value(v)) return false;
            // Splits at the first 'x': `1280x800` gives 1280 and 800. In `1280x800x2` the second
            // part is `800x2`, which ToInt refuses, and a capital X is not recognised. The size
            // limits are tested only after both parts have parsed.
            size_t x = v.find('x');
            if (x == std::string::npos || !ToInt(std::string_view(v).substr(0, x), width) ||
                !ToInt(std::string_view(v).substr(x + 1), height) || width < 1 || height < 1 ||
                width > 16384 || height > 16384) {
                error = "--screen takes WIDTHxHEIGHT in pixels, e.g. 1280x800, not '" + v + "'";
                return false;
            }
            // Records that a size was asked for, which cannot be told from the numbers when they
            // equal the default.
            screenGiven = true;
        } else {
            error = "unknown option '" + std::string(a) + "'";
            return false;
        }
    }
    // Tested after the loop so that the order of the options does not matter. `--headless` is not
    // in the list and may go with a replay, but `--script` is refused even though it also turns
    // headless on.
    if (!replay.empty() && (autopilot || !script.empty() || !record.empty())) {
        error = "--replay plays a recorded drive; it goes with neither --autopilot, --script nor "
                "--record";
        return false;
    }
    return true;
}

} // namespace trainsim
