#pragma once
// Why a scenario command could not run.
#include <string>

namespace trainsim {

/// An error met while running a scenario command; `message` names what to fix.
struct ScriptError {
    enum class Kind {
        None,
        Syntax,       // malformed command: exit status 2
        Unknown,      // unknown object, component, field, method, scene: exit status 2
        Unresolved,   // an object or component that may yet appear (until keeps waiting)
        NotAvailable, // a subsystem that is not in this build yet: exit status 2
        Failed,       // a check that did not hold: exit status 1
    };
    Kind kind = Kind::None;
    std::string message;

    explicit operator bool() const { return kind != Kind::None; }
    static ScriptError Make(Kind k, std::string m) { return {k, std::move(m)}; }
};

} // namespace trainsim
