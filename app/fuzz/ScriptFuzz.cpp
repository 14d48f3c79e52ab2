// Scenario scripts: every line is lexed and checked as the runner checks a script before it
// plays it; the accessors of `dump` and the conditions of `expect` are read and evaluated
// against the engine with no scene loaded (statics, time, stored settings, object paths that
// name nothing). Running frames is left out: `frames 1000000000` is a valid line.
#include "app/Accessor.h"
#include "app/ScenarioRunner.h"
#include "app/ScriptExpression.h"
#include "app/ScriptLexer.h"
#include "engine/core/testing/FuzzSupport.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Start();
    std::string_view text = fuzzsupport::Text(data, size);
    std::vector<trainsim::ScriptToken> tokens;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        std::string error;
        if (!trainsim::ScriptLexer::Lex(line, tokens, error) || tokens.empty()) continue;
        if (trainsim::ScenarioRunner::Check(tokens)) continue;
        const std::span<const trainsim::ScriptToken> args = std::span(tokens).subspan(1);
        if (tokens[0].IsWord("dump")) {
            engine::Value v;
            trainsim::Accessor::Read(args, v);
        } else if (tokens[0].IsWord("expect")) {
            trainsim::ScriptExpression e;
            if (trainsim::ScriptExpression::Parse(args, e, error)) {
                bool holds = false;
                std::string actual;
                e.Evaluate(holds, actual);
            }
        } else if (tokens[0].IsWord("set") && tokens.size() >= 3) {
            engine::Value v;
            trainsim::Accessor::TokenValue(tokens.back(), v);
        }
    }
    return 0;
}
