#pragma once
// The conditions of `expect` and `until`: `ACCESSOR OP VALUE` with OP one of == != < <= > >=
// ~= (numbers or vectors within 0.001) and ~=TOL (within TOL); `log "text"` (a log line
// containing the text since the last `log mark`); `not EXPR`; and a bare accessor, which
// holds when it reads true.
#include "app/ScriptError.h"
#include "app/ScriptLexer.h"
#include "engine/core/Value.h"

#include <span>
#include <string>
#include <vector>

namespace trainsim {

class ScriptExpression {
  public:
    /// Parses `tokens`; false with `error` set when malformed.
    static bool Parse(std::span<const ScriptToken> tokens, ScriptExpression& out,
                      std::string& error);
    /// Evaluates; `actual` receives the value read (for the failure report).
    ScriptError Evaluate(bool& holds, std::string& actual) const;
    /// Compares two values with an operator ("==", "<", "~=", ...).
    static bool Compare(const engine::Value& a, const std::string& op, const engine::Value& b,
                        double tolerance, std::string& error);

    bool negate = false;
    bool isLog = false;
    std::string logText;
    std::vector<ScriptToken> accessor;
    std::string op; // "" for a bare accessor
    double tolerance = 0.001;
    ScriptToken expected;
};

} // namespace trainsim
