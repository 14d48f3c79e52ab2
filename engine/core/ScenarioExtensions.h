#pragma once
// Commands and accessors that modules add to the scenario scripts of the headless runner
// (services stand-ins, the network, toasts, the autopilot), registered at static-initialisation
// time so that the runner never needs to know them:
//
//     static const bool registered = [] {
//         using engine::ScenarioArgs, engine::ScenarioReply;
//         engine::ScenarioExtensions::RegisterCommand("network", [](const ScenarioArgs& a) {
//             ...; return ScenarioReply{};
//         });
//         return true;
//     }();
//
// A command is named by its first word and gets the words after it; an accessor is named by
// its first word too (`toast.last`, `sdk.calls`) and gets the words after it up to the
// comparison. Handlers run on the main thread between frames.
#include "engine/core/Value.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The words after a command's or accessor's name.
struct ScenarioArgs {
    /// As written, with strings unquoted and their escapes decoded.
    std::vector<std::string> words;
    /// The same words as values: numbers, booleans, null, vectors, strings; bare words are
    /// strings and `@OBJ` references are resolved objects.
    std::vector<Value> values;
    int line = 0;
};

/// What a handler answers.
struct ScenarioReply {
    enum class Status {
        Ok,
        Failed, // a failed check: the script stops with exit status 1
        Error,  // a malformed or impossible request: exit status 2
    };
    Status status = Status::Ok;
    std::string message; // for Failed and Error: what went wrong, naming the fix
    static ScenarioReply Fail(std::string m) { return {Status::Failed, std::move(m)}; }
    static ScenarioReply Error(std::string m) { return {Status::Error, std::move(m)}; }
};

class ScenarioExtensions {
  public:
    using Command = std::function<ScenarioReply(const ScenarioArgs& args)>;
    using Accessor = std::function<ScenarioReply(const ScenarioArgs& args, Value& out)>;
    /// Starts the autopilot (after the engine is initialised); false with `error` set when it
    /// cannot drive.
    using Autopilot = std::function<bool(std::string& error)>;

    /// Registering a name again replaces the earlier handler (a later module takes over).
    /// `usage` is the command's line in the runner's usage text (`trainsim --help`), e.g.
    /// "network online | network offline"; empty lists the bare name.
    static void RegisterCommand(std::string name, Command fn, std::string usage = {});
    static void RegisterAccessor(std::string name, Accessor fn);
    static void RegisterAutopilot(Autopilot fn);

    /// Null when nothing registered that name.
    static const Command* FindCommand(std::string_view name);
    static const Accessor* FindAccessor(std::string_view name);
    static const Autopilot* autopilot();
    /// The registered command names, sorted, and a command's usage ("" when it has none).
    static std::vector<std::string> CommandNames();
    static std::string_view CommandUsage(std::string_view name);
};

} // namespace engine
