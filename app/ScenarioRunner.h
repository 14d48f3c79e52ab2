#pragma once
// Plays scenario scripts against the running game (see docs/scenarios.md): one command per
// line, fixed frame steps, answers of `dump` and `echo` and the failure report on standard
// output. Exit statuses: 0 when the script ran to its end, 1 at the first failed `expect` or
// `until`, 2 for a script that cannot be read or parsed or names something unknown.
//
// The engine must be initialised before a runner is used; the runner drives Engine::Frame
// itself and advances the wall clock (engine::Clock) by each frame's real time.
#include "app/ScriptError.h"
#include "app/ScriptLexer.h"

#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class VideoBackend;
}

namespace trainsim {

class ScenarioRunner {
  public:
    /// `fps`: frames per second of real time (each frame steps 1/fps seconds).
    explicit ScenarioRunner(int fps = 60);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    /// Reads and plays a script file; returns the exit status.
    int RunFile(const std::string& path);
    /// Checks every line first (a malformed line stops the script before it starts), then
    /// plays them.
    int RunText(std::string_view text);
    /// Plays commands as they arrive on `in`, one line at a time, flushing every answer.
    int RunInteractive(std::istream& in);
    /// Plays one line; -1 to go on, otherwise the exit status.
    int RunLine(int lineNumber, std::string_view line);

    /// One command of the script language. The table of them (Commands()) is the one place a
    /// command is spelled: its name, its usage text (also the error for a malformed line, after
    /// "usage: "), the check of its shape before the script runs, and what it does.
    struct Command {
        const char* name;
        const char* usage;
        /// Null when the shape is right; `self` gives the usage for the error.
        ScriptError (*check)(const std::vector<ScriptToken>& t, const Command& self);
        /// Runs a line that passed `check`; `t[0]` is the name.
        ScriptError (*run)(ScenarioRunner& r, const std::vector<ScriptToken>& t);
    };
    /// The built-in commands, in the order the usage text lists them. Commands that modules
    /// register through engine::ScenarioExtensions come first when a name is in both.
    static std::span<const Command> Commands();
    /// The usage text of every command, built-in and registered by modules: a heading line,
    /// then one indented line per command, sorted by name.
    static std::string CommandsUsage();

    /// Checks a tokenised command's shape without running it.
    static ScriptError Check(const std::vector<ScriptToken>& tokens);
    /// Runs one frame of 1/fps seconds.
    void Frame();
    double frameSeconds() const { return dt_; }

  private:
    ScriptError Execute(const std::vector<ScriptToken>& t);
    /// The table row named `name`, or null.
    static const Command* Find(std::string_view name);
    ScriptError Load(const std::vector<ScriptToken>& t);
    ScriptError Until(const std::vector<ScriptToken>& t);
    ScriptError Call(const std::vector<ScriptToken>& t);
    ScriptError Touch(const std::vector<ScriptToken>& t);
    ScriptError Prefs(const std::vector<ScriptToken>& t);
    ScriptError ClockOrDevice(const std::vector<ScriptToken>& t);
    ScriptError Dump(const std::vector<ScriptToken>& t);
    ScriptError Screenshot(const std::vector<ScriptToken>& t);
    int Report(int line, std::string_view text, const ScriptError& e);

    double dt_;
    std::unique_ptr<engine::VideoBackend> video_;
    std::string failureActual_; // the actual value of the last failed check
};

} // namespace trainsim
