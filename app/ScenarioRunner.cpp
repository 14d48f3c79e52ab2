/*
 * Runs a text script against the engine: a line is lexed into tokens, checked, then carried out by
 * a module's handler or a row of the command table. RunText checks the whole script before the
 * first command runs, while RunInteractive takes lines as they come; both use RunLine, which
 * answers -1 to go on or an exit status to stop. That status is 1 when a condition did not hold
 * and 2 for other errors. Among the built-in commands, load, frames, run and until step the game
 * through Frame(), so injected input waits for one of them.
 */
#include "app/ScenarioRunner.h"

#include "app/Accessor.h"
#include "app/ObjectPath.h"
#include "app/ScriptExpression.h"
#include "app/ValueJson.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/ScenarioExtensions.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <istream>
#include <map>

namespace trainsim {

using engine::Value;
using K = ScriptError::Kind;
using TK = ScriptToken::Kind;
using Tokens = std::vector<ScriptToken>;

namespace {

ScriptError Err(K k, std::string m) {
    return ScriptError::Make(k, std::move(m));
}
ScriptError Syntax(std::string m) {
    return Err(K::Syntax, std::move(m));
}

// Flushes after each line, so a program reading the output through a pipe sees it at once and a
// later crash cannot swallow it.
void Out(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool IsNumber(const ScriptToken& t) {
    return t.kind == TK::Number;
}
/// A whole number that fits an int32 (so casts stay defined).
bool IsInt(const ScriptToken& t) {
    // The range is compared as a double, before any cast: 2147483647 passes and 2147483648 does
    // not.
    return t.kind == TK::Number && t.isInteger && t.number >= -2147483648.0 &&
           t.number <= 2147483647.0;
}
// References (`@name`) are left out, so one cannot stand where a path, message or key is expected.
bool IsText(const ScriptToken& t) {
    return t.kind == TK::Word || t.kind == TK::String;
}
/// A key or name: words, strings, and numbers written as words (`prefs delete 7`).
bool IsName(const ScriptToken& t) {
    return IsText(t) || t.kind == TK::Number;
}

/// `until EXPR within S`: the index of "within", or the token count.
size_t WithinAt(const Tokens& t) {
    // Four tokens are the least that can hold a limit: `until done within 5` gives 2. In anything
    // shorter the word belongs to the expression.
    if (t.size() >= 4 && t[t.size() - 2].IsWord("within")) return t.size() - 2;
    return t.size();
}

// Rebuilds the text from token `from` on with single spaces, so wider gaps in the script shrink. A
// reference gets its `@` back, as the token's text does not carry it. Starting past the end gives
// an empty string.
std::string Join(const Tokens& t, size_t from) {
    std::string s;
    for (size_t i = from; i < t.size(); ++i) {
        if (i > from) s += ' ';
        s += t[i].kind == TK::Ref ? "@" + t[i].text : t[i].text;
    }
    return s;
}

// Maps a module's answer to the runner's errors: Failed ends the script with status 1, and
// whatever is neither Ok nor Failed is treated as a syntax error, status 2.
ScriptError FromReply(const engine::ScenarioReply& r) {
    using S = engine::ScenarioReply::Status;
    if (r.status == S::Ok) return {};
    return Err(r.status == S::Failed ? K::Failed : K::Syntax, r.message);
}

/// Whether `v` can be passed where a parameter of type `p` is declared.
bool Fits(const engine::FieldType& p, const Value& v) {
    double d;
    switch (p.kind) {
    case engine::ValueKind::Int:
        // Strings are turned away before asNumber is consulted, so text does not pass for a
        // number. Just the int32 range is tested, not whether the number is whole.
        return v.kind() != engine::ValueKind::String && v.asNumber(d) && d >= -2147483648.0 &&
               d <= 2147483647.0;
    case engine::ValueKind::Bool:
    case engine::ValueKind::Float:
        return v.kind() != engine::ValueKind::String && v.asNumber(d);
    case engine::ValueKind::String:
        // None stands for a missing string, as it does for a missing object below.
        return v.asString() || v.isNone();
    case engine::ValueKind::Object:
        return v.isNone() || v.kind() == engine::ValueKind::Object;
    default:
        return true;
    }
}

// On success `go` is never null: a path that resolves to something other than an object, such as a
// component's field, is reported here, so callers can use the pointer at once.
ScriptError ObjectOf(const ScriptToken& t, engine::GameObject*& go) {
    AccessorNode node;
    if (auto e = Accessor::Resolve(t.text, node)) return e;
    go = node.object;
    if (!go) return Err(K::Unknown, "'" + t.text + "' is not an object");
    return {};
}

// Shared by send and broadcast; the row passed in supplies the right usage text. Three tokens mean
// no argument, four mean one.
ScriptError CheckMessage(const Tokens& t, const ScenarioRunner::Command& c) {
    if (t.size() < 3 || t.size() > 4 || !IsText(t[1]) || !IsText(t[2]))
        return Syntax(std::string("usage: ") + c.usage);
    return {};
}

/// `send` (the object's components) or `broadcast` (and every object below it).
ScriptError Message(const Tokens& t, bool broadcast) {
    engine::GameObject* go = nullptr;
    if (auto e = ObjectOf(t[1], go)) return e;
    // Stays none when the script gives no argument, and is passed on in that state.
    Value arg;
    if (t.size() == 4)
        if (auto e = Accessor::TokenValue(t[3], arg)) return e;
    if (broadcast)
        go->BroadcastMessage(t[2].text, arg);
    else
        go->SendMessage(t[2].text, arg);
    return {};
}

// Looks for a control by its registered method rather than by its class, so a new kind of control
// works here once it registers a `Press` without parameters.
ScriptError Press(const Tokens& t) {
    engine::GameObject* go = nullptr;
    if (auto e = ObjectOf(t[1], go)) return e;
    // The control's own Press: buttons click, toggles flip, dropdowns open or close.
    if (!engine::TypeRegistry::Find("Button"))
        return Err(K::NotAvailable, "not available yet: press (UI buttons)");
    for (const auto& comp : go->components()) {
        const engine::TypeInfo* type = engine::TypeRegistry::TypeOf(comp.get());
        const engine::MethodInfo* press = type ? type->FindMethod("Press") : nullptr;
        // Components are tried in order and the first match ends the search, so an object with two
        // controls has just one pressed. The empty parameter list matters because the call below
        // passes no arguments.
        if (press && !press->isStatic && press->params.empty()) {
            press->invoke(comp.get(), {});
            return {};
        }
    }
    return Err(K::Unknown,
               "object '" + t[1].text + "' has no control to press (Button, Toggle, Dropdown)");
}

} // namespace

// A zero or negative rate falls back to 60, which keeps the division defined and the step
// positive; Until and `run` would not work with a step of zero.
ScenarioRunner::ScenarioRunner(int fps) : dt_(1.0 / (fps > 0 ? fps : 60)) {}
ScenarioRunner::~ScenarioRunner() = default;

// A simulated clock is moved first, so game code running in this frame already sees the new time.
// Commands that let time pass should come through here, or the clock and the engine's frames drift
// apart.
void ScenarioRunner::Frame() {
    if (engine::Clock::simulated()) engine::Clock::Advance(dt_);
    engine::Engine::Frame(dt_);
}

// ---- the commands -----------------------------------------------------------------------------

namespace {
using Command = ScenarioRunner::Command;

ScriptError BadUsage(const Command& c) {
    return Syntax(std::string("usage: ") + c.usage);
}
// For commands that accept whatever follows, including nothing.
ScriptError AnyShape(const Tokens&, const Command&) {
    return {};
}
ScriptError NoArguments(const Tokens& t, const Command& c) {
    if (t.size() != 1) return Syntax(std::string(c.name) + " takes no arguments");
    return {};
}
} // namespace

// The table is a local static, so the spans and pointers handed out stay valid until the program
// ends. A check may look at the tokens but not at loaded scenes, because RunText calls it before
// any line has run. In return a run indexes its tokens without testing their number again, so the
// two must be changed together.
std::span<const ScenarioRunner::Command> ScenarioRunner::Commands() {
    // Each row: name, usage, check, run. The runs are lambdas of this member function, so they
    // reach the runner's private steps.
    static const Command kCommands[] = {
        {"load", "load SCENE [or SCENE...]",
         [](const Tokens& t, const Command& c) {
             // load A or B or C: the first of them that is in the build list.
             const size_t n = t.size();
             // Names and `or` alternate after the command, so a valid line has an even count:
             // `load A` has two tokens, `load A or B` four, and a dangling `load A or` three.
             bool ok = n >= 2 && n % 2 == 0;
             for (size_t i = 1; ok && i < n; i += 2)
                 ok = IsName(t[i]) && (i + 1 == n || t[i + 1].IsWord("or"));
             return ok ? ScriptError{} : BadUsage(c);
         },
         [](ScenarioRunner& r, const Tokens& t) { return r.Load(t); }},
        {"frames", "frames N (0 <= N <= 1000000000)",
         [](const Tokens& t, const Command& c) {
             // IsInt comes first, and the upper bound is below the int limit, so the cast in the
             // run is defined.
             if (t.size() != 2 || !IsInt(t[1]) || t[1].number < 0 || t[1].number > 1e9)
                 return BadUsage(c);
             return ScriptError{};
         },
         [](ScenarioRunner& r, const Tokens& t) {
             for (int i = 0; i < static_cast<int>(t[1].number); ++i)
                 r.Frame();
             return ScriptError{};
         }},
        {"run", "run SECONDS (0 to 10000000)",
         [](const Tokens& t, const Command& c) {
             if (t.size() != 2 || !IsNumber(t[1]) || t[1].number < 0 || t[1].number > 1e7)
                 return BadUsage(c);
             return ScriptError{};
         },
         [](ScenarioRunner& r, const Tokens& t) {
             // Rounds up to whole frames, so at least the time asked for passes. The small slack
             // stops a rounding error from adding a frame: at 60 frames a second 0.5 s may divide
             // to a hair over 30 and still gives 30, while 0.51 s is 30.6 and gives 31. Zero
             // seconds gives no frame.
             const long n = std::lround(std::ceil(t[1].number / r.dt_ - 1e-6));
             for (long i = 0; i < n; ++i)
                 r.Frame();
             return ScriptError{};
         }},
        {"until", "until EXPR [within SECONDS]",
         [](const Tokens& t, const Command& c) {
             const size_t n = t.size(), w = WithinAt(t);
             // Index `w` differs from `n` just when a limit was written, and the limit is then the
             // last token.
             if (w != n && (!IsNumber(t[n - 1]) || t[n - 1].number < 0)) return BadUsage(c);
             ScriptExpression expr;
             std::string err;
             // The expression lies between the command and `within`: with `w` at 2 it is the
             // single token 1, and without a limit `w - 1` covers the rest of the line.
             if (!ScriptExpression::Parse(std::span(t).subspan(1, w - 1), expr, err))
                 return Syntax(err);
             return ScriptError{};
         },
         [](ScenarioRunner& r, const Tokens& t) { return r.Until(t); }},
        {"expect", "expect EXPR",
         [](const Tokens& t, const Command&) {
             ScriptExpression expr;
             std::string err;
             if (!ScriptExpression::Parse(std::span(t).subspan(1), expr, err)) return Syntax(err);
             return ScriptError{};
         },
         [](ScenarioRunner&, const Tokens& t) {
             ScriptExpression expr;
             std::string err;
             // The check has parsed these same tokens successfully, so the outcome is not tested
             // again; tokens are all that passes from check to run.
             ScriptExpression::Parse(std::span(t).subspan(1), expr, err);
             bool holds;
             std::string actual;
             // An expression that cannot be evaluated is an error, status 2, while one that is
             // false is a failure, status 1. Unlike until, nothing here waits for a missing object
             // to appear.
             if (auto e = expr.Evaluate(holds, actual)) return e;
             if (!holds) return Err(K::Failed, actual);
             return ScriptError{};
         }},
        {"set", "set ACCESSOR VALUE",
         [](const Tokens& t, const Command& c) {
             // An accessor may take several tokens, so there is a lower limit on the count but no
             // upper one.
             if (t.size() < 3 || t[1].kind != TK::Word) return BadUsage(c);
             return ScriptError{};
         },
         [](ScenarioRunner&, const Tokens& t) {
             Value v;
             if (auto e = Accessor::TokenValue(t.back(), v)) return e;
             // All that lies between the command and the value is the accessor: in a line of five
             // tokens it is tokens 1 to 3, hence the count `size - 2`.
             return Accessor::Write(std::span(t).subspan(1, t.size() - 2), v);
         }},
        {"call", "call OBJ:Comp.Method [ARG...] or call Class::Method [ARG...]",
         [](const Tokens& t, const Command& c) {
             if (t.size() < 2 || t[1].kind != TK::Word) return BadUsage(c);
             return ScriptError{};
         },
         [](ScenarioRunner& r, const Tokens& t) { return r.Call(t); }},
        {"send", "send OBJ Message [ARG]", CheckMessage,
         [](ScenarioRunner&, const Tokens& t) { return Message(t, false); }},
        {"broadcast", "broadcast OBJ Message [ARG]", CheckMessage,
         [](ScenarioRunner&, const Tokens& t) { return Message(t, true); }},
        {"press", "press OBJ",
         [](const Tokens& t, const Command& c) {
             if (t.size() != 2 || !IsText(t[1])) return BadUsage(c);
             return ScriptError{};
         },
         [](ScenarioRunner&, const Tokens& t) { return Press(t); }},
        {"touch",
         "touch down|move X Y [ID], touch down|move at OBJ [ID], touch move by DX DY [ID], "
         "touch up [ID]",
         [](const Tokens& t, const Command& c) {
             const size_t n = t.size();
             // Accepts either the end of the line at position `at` or exactly one whole number
             // there, so stray words after the finger id are refused.
             auto optId = [&](size_t at) { return n == at || (n == at + 1 && IsInt(t[at])); };
             bool ok = false;
             if (n >= 2 && (t[1].IsWord("down") || t[1].IsWord("move"))) {
                 // The words `at` and `by` decide the form before any number is looked for.
                 // Relative movement is limited to `move`, since it needs a finger that already
                 // has a position.
                 if (n >= 3 && t[2].IsWord("at"))
                     ok = n >= 4 && IsText(t[3]) && optId(4);
                 else if (n >= 3 && t[2].IsWord("by"))
                     ok = t[1].IsWord("move") && n >= 5 && IsNumber(t[3]) && IsNumber(t[4]) &&
                          optId(5);
                 else
                     ok = n >= 4 && IsNumber(t[2]) && IsNumber(t[3]) && optId(4);
             } else if (n >= 2 && t[1].IsWord("up")) {
                 ok = optId(2);
             }
             return ok ? ScriptError{} : BadUsage(c);
         },
         [](ScenarioRunner& r, const Tokens& t) { return r.Touch(t); }},
        {"key", "key down KEY, key up KEY",
         [](const Tokens& t, const Command& c) {
             if (t.size() != 3 || !(t[1].IsWord("down") || t[1].IsWord("up")) || !IsName(t[2]))
                 return BadUsage(c);
             // Refusing unknown names at this stage means a misspelt key stops the script before
             // it starts, and the run below never injects KeyCode::None.
             if (engine::Input::KeyFromName(t[2].text) == engine::KeyCode::None)
                 return Err(K::Unknown,
                            "unknown key '" + t[2].text +
                                "' (Tab, Escape, Space, Return, letters, digits, F1..F12)");
             return ScriptError{};
         },
         [](ScenarioRunner&, const Tokens& t) {
             // No frame runs here, so the game notices the key once a later command steps one. A
             // down and an up with no frame between them reach the same input sampling.
             engine::Input::InjectKey(engine::Input::KeyFromName(t[2].text), t[1].IsWord("down"));
             return ScriptError{};
         }},
        {"prefs",
         "prefs set-int KEY N | set-float KEY X | set-string KEY \"S\" | delete KEY | clear",
         [](const Tokens& t, const Command& c) {
             const size_t n = t.size();
             // Each operation has its own token count and value type. A string value may also be
             // written as a bare word or a number, which is then stored as its text.
             bool ok = n >= 2 &&
                       ((t[1].IsWord("set-int") && n == 4 && IsName(t[2]) && IsInt(t[3])) ||
                        (t[1].IsWord("set-float") && n == 4 && IsName(t[2]) && IsNumber(t[3])) ||
                        (t[1].IsWord("set-string") && n == 4 && IsName(t[2]) && IsName(t[3])) ||
                        (t[1].IsWord("delete") && n == 3 && IsName(t[2])) ||
                        (t[1].IsWord("clear") && n == 2));
             return ok ? ScriptError{} : BadUsage(c);
         },
         [](ScenarioRunner& r, const Tokens& t) { return r.Prefs(t); }},
        {"clock",
         "clock utc \"2027-01-05T23:59:58Z\" | clock zone MINUTES (-1440 to 1440) | "
         "clock advance SECONDS (-1e10 to 1e10)",
         [](const Tokens& t, const Command& c) {
             // Receives the parsed time and is thrown away; what counts here is whether the text
             // parses.
             double tmp;
             bool ok =
                 t.size() == 3 &&
                 ((t[1].IsWord("utc") && IsText(t[2]) &&
                   engine::Clock::ParseIso8601(t[2].text, tmp)) ||
                  (t[1].IsWord("zone") && IsInt(t[2]) && std::fabs(t[2].number) <= 1440) ||
                  (t[1].IsWord("advance") && IsNumber(t[2]) && std::fabs(t[2].number) <= 1e10));
             return ok ? ScriptError{} : BadUsage(c);
         },
         [](ScenarioRunner& r, const Tokens& t) { return r.ClockOrDevice(t); }},
        {"device",
         "device language \"French\" | device arch \"ARM\" | device installed \"com.example.app\"",
         [](const Tokens& t, const Command& c) {
             bool ok =
                 t.size() == 3 &&
                 (t[1].IsWord("language") || t[1].IsWord("arch") || t[1].IsWord("installed")) &&
                 IsName(t[2]);
             return ok ? ScriptError{} : BadUsage(c);
         },
         [](ScenarioRunner& r, const Tokens& t) { return r.ClockOrDevice(t); }},
        {"background", "background", NoArguments,
         [](ScenarioRunner&, const Tokens&) {
             engine::Application::SetPaused(true);
             return ScriptError{};
         }},
        {"foreground", "foreground", NoArguments,
         [](ScenarioRunner&, const Tokens&) {
             engine::Application::SetPaused(false);
             return ScriptError{};
         }},
        {"log", "log mark",
         [](const Tokens& t, const Command& c) {
             if (t.size() != 2 || !t[1].IsWord("mark")) return BadUsage(c);
             return ScriptError{};
         },
         [](ScenarioRunner&, const Tokens&) {
             engine::Log::Mark();
             return ScriptError{};
         }},
        {"dump", "dump ACCESSOR or dump OBJ",
         [](const Tokens& t, const Command& c) {
             // The count is open-ended because an accessor may span several tokens; Dump sorts out
             // which form it has.
             if (t.size() < 2) return BadUsage(c);
             return ScriptError{};
         },
         [](ScenarioRunner& r, const Tokens& t) { return r.Dump(t); }},
        {"screenshot", "screenshot FILE",
         [](const Tokens& t, const Command& c) {
             if (t.size() != 2 || !IsName(t[1])) return BadUsage(c);
             return ScriptError{};
         },
         [](ScenarioRunner& r, const Tokens& t) { return r.Screenshot(t); }},
        {"echo", "echo TEXT", AnyShape,
         [](ScenarioRunner&, const Tokens& t) {
             Out(Join(t, 1));
             return ScriptError{};
         }},
    };
    return kCommands;
}

// Searches the built-in rows alone and returns null for an unknown name. Callers ask the module
// commands first, which is how those take precedence.
const ScenarioRunner::Command* ScenarioRunner::Find(std::string_view name) {
    for (const Command& c : Commands())
        if (name == c.name) return &c;
    return nullptr;
}

std::string ScenarioRunner::CommandsUsage() {
    // The map sorts the commands by name and keeps one line for each.
    std::map<std::string, std::string, std::less<>> lines;
    for (const Command& c : Commands())
        lines[c.name] = c.usage;
    // A module's command replaces a built-in one of the same name, and so does its usage.
    for (const auto& name : engine::ScenarioExtensions::CommandNames()) {
        std::string_view usage = engine::ScenarioExtensions::CommandUsage(name);
        // A module command without usage text falls back on its bare name, but does not wipe out
        // the usage of a built-in command it replaces.
        if (!usage.empty() || !lines.count(name)) lines[name] = usage.empty() ? name : usage;
    }
    std::string text = "Script commands (one a line; see docs/scenarios.md):\n";
    for (const auto& [name, usage] : lines)
        text += "  " + usage + "\n";
    return text;
}

// Tests a line without running it. An empty token list is valid, so blank lines pass. The lookup
// order matches Execute: were the built-in row asked first, a module command replacing it would be
// held to the wrong shape.
ScriptError ScenarioRunner::Check(const Tokens& t) {
    if (t.empty()) return {};
    if (t[0].kind != TK::Word) return Syntax("'" + t[0].text + "' is not a command");
    // A module's handler checks its own words when it runs.
    if (engine::ScenarioExtensions::FindCommand(t[0].text)) return {};
    if (const Command* c = Find(t[0].text)) return c->check(t, *c);
    return Syntax("unknown command '" + t[0].text + "' (trainsim --help lists the commands)");
}

// ---- running ----------------------------------------------------------------------------------

int ScenarioRunner::Report(int line, std::string_view text, const ScriptError& e) {
    std::string where = "line " + std::to_string(line) + ": ";
    // A condition that did not hold also prints the actual value and gives 1, so a caller can tell
    // a failed test from a broken script, which gives 2.
    if (e.kind == K::Failed) {
        Out(where + "failed: " + std::string(text));
        Out("  actual: " + e.message);
        return 1;
    }
    Out(where + "error: " + e.message);
    Out("  in: " + std::string(text));
    return 2;
}

// Returns -1 when the script may go on, otherwise the exit status after reporting. The check is
// repeated even for lines RunText has been through, because interactive lines arrive here without
// one.
int ScenarioRunner::RunLine(int lineNumber, std::string_view line) {
    Tokens t;
    std::string err;
    if (!ScriptLexer::Lex(line, t, err)) return Report(lineNumber, line, Syntax(err));
    if (t.empty()) return -1;
    ScriptError e = Check(t);
    // Game code that throws must not take the runner down: report it and stop the script.
    if (!e) try {
            e = Execute(t);
        } catch (const std::exception& ex) {
            e = Err(K::Syntax, std::string("the game threw an exception: ") + ex.what());
        } catch (...) {
            e = Err(K::Syntax, "the game threw an exception");
        }
    if (!e) return -1;
    // Unresolved tells Until to keep waiting. By this point nobody waits any more, so it becomes
    // an ordinary unknown name.
    if (e.kind == K::Unresolved) e.kind = K::Unknown;
    // Trimmed for the report alone. Scripts with CRLF line ends leave a `\r` on each line, which
    // would otherwise garble the printed text.
    std::string_view text = line;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r'))
        text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return Report(lineNumber, text, e);
}

int ScenarioRunner::RunFile(const std::string& path) {
    std::string text;
    if (!engine::Paths::ReadFile(path, text)) {
        Out("line 0: error: cannot read the script '" + path + "'");
        return 2;
    }
    return RunText(text);
}

// The lines are views into `text`, which must therefore stay alive until the call returns. An
// empty script succeeds.
int ScenarioRunner::RunText(std::string_view text) {
    std::vector<std::string_view> lines;
    // Running while `p` equals the size keeps the piece after the last newline: `a\n` yields `a`
    // and an empty line, which does nothing. For `a\nb`, `p` goes 0, 2, 4 and stops.
    for (size_t p = 0; p <= text.size();) {
        size_t nl = text.find('\n', p);
        if (nl == std::string_view::npos) nl = text.size();
        lines.push_back(text.substr(p, nl - p));
        p = nl + 1;
    }
    // Malformed lines stop the script before anything runs.
    for (size_t i = 0; i < lines.size(); ++i) {
        Tokens t;
        std::string err;
        ScriptError e;
        if (!ScriptLexer::Lex(lines[i], t, err))
            e = Syntax(err);
        else
            e = Check(t);
        if (e) return Report(static_cast<int>(i) + 1, lines[i], e);
    }
    // Tokens from the first pass were not kept, so each line is lexed again. The first status of
    // zero or more ends the script, and later lines do not run.
    for (size_t i = 0; i < lines.size(); ++i) {
        int rc = RunLine(static_cast<int>(i) + 1, lines[i]);
        if (rc >= 0) return rc;
    }
    return 0;
}

// Cannot look ahead, so when a malformed line arrives the earlier ones have already taken effect.
// End of input counts as success.
int ScenarioRunner::RunInteractive(std::istream& in) {
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        int rc = RunLine(n, line);
        if (rc >= 0) return rc;
    }
    return 0;
}

ScriptError ScenarioRunner::Execute(const Tokens& t) {
    const std::string& c = t[0].text;
    // Module commands come before the built-in table, which lets a module replace one of its
    // commands.
    if (auto* ext = engine::ScenarioExtensions::FindCommand(c)) {
        engine::ScenarioArgs args;
        for (size_t i = 1; i < t.size(); ++i) {
            // A module gets each argument twice, as written and as a value, at the same index in
            // both lists. One argument that has no value stops the command before the handler is
            // called.
            Value v;
            if (auto e = Accessor::TokenValue(t[i], v)) return e;
            args.words.push_back(t[i].kind == TK::Ref ? "@" + t[i].text : t[i].text);
            args.values.push_back(std::move(v));
        }
        return FromReply((*ext)(args));
    }
    // Relies on Check having accepted these tokens, since the runs do not test the shape again.
    if (const Command* cmd = Find(c)) return cmd->run(*this, t);
    return Syntax("unknown command '" + c + "'");
}

ScriptError ScenarioRunner::Load(const Tokens& t) {
    // Candidates sit at the odd positions: 1, 3 and 5 for `load A or B or C`. The first name stays
    // as the default, so when none is in the build list it is the one reported.
    std::string name = t[1].text;
    for (size_t i = 1; i < t.size(); i += 2)
        if (engine::SceneManager::BuildIndexOf(t[i].text) >= 0) {
            name = t[i].text;
            break;
        }
    if (engine::SceneManager::BuildIndexOf(name) < 0) {
        std::string names;
        for (const auto& s : engine::SceneManager::buildList())
            names += (names.empty() ? "" : ", ") + s.name;
        return Err(K::Unknown, "unknown scene '" + name + "' (the build list has: " + names + ")");
    }
    engine::SceneManager::LoadScene(name);
    // The load happens at the end of the next frame; a scene that at once asks for another is
    // left to do so in the frames that follow.
    for (int guard = 0; guard < 1000; ++guard) {
        Frame();
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        // Asked after each frame and before the test for success, so a failed load is reported at
        // once instead of using up the remaining frames.
        if (!engine::SceneManager::lastError().empty())
            return Err(K::Unknown, "load " + name + ": " + engine::SceneManager::lastError());
        // Stops as soon as the wanted scene is active, even if it has asked for another. It also
        // stops when nothing is pending, which covers a scene that has already given way to a
        // different one.
        if ((s && s->name == name) || !engine::SceneManager::loadPending()) break;
    }
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    // Ending in another scene is an error just when the manager recorded one; otherwise the load
    // counts as done.
    if (!s || s->name != name)
        if (!engine::SceneManager::lastError().empty())
            return Err(K::Unknown, "load " + name + ": " + engine::SceneManager::lastError());
    return {};
}

// Steps frames until the expression holds or the limit, 60 s by default, runs out. The test comes
// before the first frame, so a condition that is already true costs no game time, and `within 0`
// tests exactly once.
ScriptError ScenarioRunner::Until(const Tokens& t) {
    size_t w = WithinAt(t);
    double within = w == t.size() ? 60.0 : t.back().number;
    ScriptExpression expr;
    std::string err;
    ScriptExpression::Parse(std::span(t).subspan(1, w - 1), expr, err);
    double elapsed = 0;
    while (true) {
        bool holds = false;
        std::string actual;
        ScriptError e = expr.Evaluate(holds, actual);
        // Unresolved means that something named in the expression does not exist yet, which a
        // later frame may change. Other errors would not go away by waiting.
        if (e && e.kind != K::Unresolved) return e;
        if (!e && holds) return {};
        // Adding dt_ repeatedly gathers rounding errors: sixty steps of 1/60 s may land just under
        // 1, and without the slack `within 1` would then run a 61st frame.
        if (elapsed >= within - 1e-9) {
            char secs[32];
            std::snprintf(secs, sizeof secs, "%g s", within);
            // A name still missing at the end is an error, status 2, whereas an expression that
            // could be read but stayed false is a failure, status 1.
            if (e) return Err(K::Unknown, e.message + " (still after " + secs + ")");
            return Err(K::Failed, actual + " (after " + secs + ")");
        }
        Frame();
        elapsed += dt_;
    }
}

ScriptError ScenarioRunner::Call(const Tokens& t) {
    const std::string& target = t[1].text;
    // Arguments are evaluated before the target is looked up, so a bad argument is reported first
    // and nothing has been called.
    std::vector<Value> args;
    for (size_t i = 2; i < t.size(); ++i) {
        Value v;
        if (auto e = Accessor::TokenValue(t[i], v)) return e;
        args.push_back(std::move(v));
    }
    // The method is the last dotted name; a static method follows "Class::".
    size_t colons = target.find("::");
    size_t dot = target.rfind('.');
    const engine::MethodInfo* m = nullptr;
    engine::Object* self = nullptr;
    std::string label;
    // `ScenarioProbe::Twice` has no dot, so the colons split class and method. A dot after the
    // colons, as in `A::b.Go`, makes this an accessor whose value must be a component.
    if (colons != std::string::npos && (dot == std::string::npos || dot < colons)) {
        std::string cls = target.substr(0, colons), name = target.substr(colons + 2);
        const engine::TypeInfo* type = engine::TypeRegistry::Find(cls);
        if (!type) return Err(K::Unknown, "unknown class '" + cls + "'");
        m = type->FindMethod(name);
        // There is no instance in this form, so a method that needs one is refused rather than
        // invoked on null.
        if (!m || !m->isStatic)
            return Err(K::Unknown,
                       cls + " has no static method '" + name + "' registered for calls by name");
        label = target;
    } else {
        // A trailing dot would leave an empty method name.
        if (dot == std::string::npos || dot + 1 == target.size())
            return Syntax("name the method: call OBJ:Comp.Method or call Class::Method");
        std::string name = target.substr(dot + 1);
        AccessorNode node;
        if (auto e = Accessor::Resolve(std::string_view(target).substr(0, dot), node)) return e;
        if (node.kind != AccessorNode::Kind::Instance)
            return Syntax("'" + target.substr(0, dot) +
                          "' is not a component; write call OBJ:Comp.Method");
        const engine::TypeInfo* type = engine::TypeRegistry::TypeOf(node.instance);
        m = type ? type->FindMethod(name) : nullptr;
        if (!m)
            return Err(K::Unknown, (type ? type->name : std::string("object")) +
                                       " has no method '" + name +
                                       "' registered for calls by name");
        // A static method may also be named through a component; it then gets no instance, as in
        // the `Class::Method` form.
        self = m->isStatic ? nullptr : node.instance;
        label = (type ? type->name : "") + "." + name;
    }
    // Too many arguments are refused, but fewer are let through and left to invoke: a method with
    // two parameters takes none, one or two here.
    if (args.size() > m->params.size())
        return Syntax(label + " takes " + std::to_string(m->params.size()) + " argument(s), not " +
                      std::to_string(args.size()));
    for (size_t i = 0; i < args.size(); ++i)
        if (!Fits(m->params[i], args[i]))
            return Syntax(label + ": argument " + std::to_string(i + 1) + " must be " +
                          m->params[i].describe() + ", not " + args[i].describe());
    m->invoke(self, args);
    return {};
}

// Script coordinates are fractions of the screen, so a script works at any size: `0.5 0.25` on a
// 1280 by 800 screen becomes pixel 640, 200. The command's check has settled the form, which is
// why tokens are read without counting them again.
ScriptError ScenarioRunner::Touch(const Tokens& t) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const size_t n = t.size();
    // The finger id is optional and defaults to 0, so scripts with one finger need not mention it.
    auto id = [&](size_t at) { return n > at ? static_cast<int>(t[at].number) : 0; };
    const int last = engine::Input::kMaxTouches - 1;
    if (t[1].IsWord("up")) {
        const int finger = id(2);
        if (finger < 0 || finger > last)
            return Syntax("finger ids go from 0 to " + std::to_string(last));
        engine::Input::InjectTouchUp(finger);
        return {};
    }
    const bool down = t[1].IsWord("down");
    engine::Vector2 px;
    int finger = 0;
    if (t[2].IsWord("at")) {
        engine::GameObject* go = nullptr;
        if (auto e = ObjectOf(t[3], go)) return e;
        Value s = Accessor::ScreenFraction(go);
        // The value holds a Vector2 when the object has a place on screen; otherwise the pointer
        // is null and the touch is reported, not injected.
        auto* f = std::get_if<engine::Vector2>(&s.v);
        if (!f)
            return Err(K::Unknown,
                       "'" + t[3].text + "' has no screen position: no camera renders the screen");
        px = {f->x * w, f->y * h};
        finger = id(4);
    } else if (t[2].IsWord("by")) {
        finger = id(5);
        if (!engine::Input::IsFingerDown(finger))
            return Syntax("finger " + std::to_string(finger) + " is not down (touch down first)");
        // The offset is a fraction too: a DX of 0.1 on a width of 1280 moves the finger 128 pixels
        // from where it is now.
        px = engine::Input::FingerPosition(finger) +
             engine::Vector2(static_cast<float>(t[3].number) * w,
                             static_cast<float>(t[4].number) * h);
    } else {
        px = {static_cast<float>(t[2].number) * w, static_cast<float>(t[3].number) * h};
        finger = id(4);
    }
    // Tested ahead of the injections below, whichever form supplied the id.
    if (finger < 0 || finger >= engine::Input::kMaxTouches)
        return Syntax("finger ids go from 0 to " + std::to_string(engine::Input::kMaxTouches - 1));
    if (down) {
        engine::Input::InjectTouchDown(finger, px);
    } else {
        // A move without a preceding down would be a gesture no real screen produces, so the
        // script is told instead.
        if (!engine::Input::IsFingerDown(finger))
            return Syntax("finger " + std::to_string(finger) + " is not down (touch down first)");
        engine::Input::InjectTouchMove(finger, px);
    }
    return {};
}

// The last branch clears the whole store and is reached by elimination. An operation added to the
// command's check must get its own branch here too, or it would delete all keys.
ScriptError ScenarioRunner::Prefs(const Tokens& t) {
    using engine::Prefs;
    const std::string& op = t[1].text;
    if (op == "set-int")
        Prefs::SetInt(t[2].text, static_cast<int32_t>(t[3].number));
    else if (op == "set-float")
        Prefs::SetFloat(t[2].text, static_cast<float>(t[3].number));
    else if (op == "set-string")
        Prefs::SetString(t[2].text, t[3].text);
    else if (op == "delete")
        Prefs::DeleteKey(t[2].text);
    else
        Prefs::DeleteAll();
    return {};
}

// Serves two commands, told apart by the first token. As in Prefs, the last branch of each group
// has no test of its own and relies on the check.
ScriptError ScenarioRunner::ClockOrDevice(const Tokens& t) {
    const std::string& op = t[1].text;
    if (t[0].text == "clock") {
        if (op == "utc") {
            double secs = 0;
            engine::Clock::ParseIso8601(t[2].text, secs);
            engine::Clock::SetUtc(secs);
        } else if (op == "zone") {
            engine::Clock::SetLocalOffsetMinutes(static_cast<int>(t[2].number));
        } else {
            // Moves the clock alone, forwards or backwards; no frame runs, unlike with `run`.
            engine::Clock::Advance(t[2].number);
        }
        return {};
    }
    if (op == "language")
        engine::Device::SetLanguage(t[2].text);
    else if (op == "arch")
        engine::Device::SetArch(t[2].text);
    else
        engine::Device::AddInstalled(t[2].text);
    return {};
}

ScriptError ScenarioRunner::Dump(const Tokens& t) {
    // A path names an object; a quoted path may hold spaces: dump "Main Camera".
    const bool quoted = t[1].kind == TK::String;
    // A lone token is tried as an object first, unless it is one of the accessor's special words.
    // Should no object match, a bare word or reference falls through to the accessor below, which
    // then gives the error.
    if (t.size() == 2 && (t[1].kind == TK::Ref || quoted ||
                          (t[1].kind == TK::Word && !Accessor::IsSpecial(t[1].text)))) {
        ObjectPath p;
        std::string err;
        if (ObjectPath::Parse(t[1].text, p, err))
            if (engine::GameObject* go = p.Find()) {
                Out(ValueJson::Object(go));
                return {};
            }
        // Quoted text can just be a path, so the search ends here instead of reading it as an
        // accessor.
        if (quoted) return Err(K::Unresolved, "no object '" + t[1].text + "' in the loaded scenes");
    }
    Value v;
    if (auto e = Accessor::Read(std::span(t).subspan(1), v)) return e;
    Out(ValueJson::Of(v));
    return {};
}

// The video backend is created at the first screenshot and kept for later ones, so scripts that
// take none also run in builds without video.
ScriptError ScenarioRunner::Screenshot(const Tokens& t) {
    std::string err;
    if (!video_) {
        video_ = engine::Engine::CreateVideoBackend();
        if (!video_)
            return Err(K::NotAvailable,
                       "not available yet: screenshot (this build has no video backend)");
        // The size is taken from the screen when the backend opens; later screenshots reuse it as
        // it is.
        if (!video_->Open(engine::Screen::width(), engine::Screen::height(), true, err)) {
            // A backend that failed to open must not stay in `video_`, or the next screenshot
            // would skip the opening and use it.
            video_.reset();
            return Syntax("screenshot: cannot render offscreen: " + err);
        }
    }
    if (!video_->Screenshot(t[1].text, err)) return Syntax("screenshot " + t[1].text + ": " + err);
    return {};
}

} // namespace trainsim
