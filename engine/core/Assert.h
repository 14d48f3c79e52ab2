#pragma once
// Two tiers of errors.
//
// Content and user errors (a malformed scene file, an unknown key, a method name a designer
// misspelled, a stored value out of range) are logged with Log::Error or Log::Warning, naming
// the fix, and leave a safe state: the game goes on. They happen in shipped games and are
// handled in every build.
//
// Programmer errors (a broken precondition that only wrong engine or game code can cause)
// are checked with ENGINE_ASSERT. The check is on in debug builds (no NDEBUG) and in builds
// that define ENGINE_ASSERTS (the sanitizer builds; see the top-level CMakeLists.txt), and
// compiles to nothing in Release. A failed check logs
// "assertion failed: COND (MESSAGE) at FILE:LINE" and aborts, so a test run stops at the
// fault instead of somewhere later.
//
//     ENGINE_ASSERT(index < size_, "Transform::GetChild index out of range");
//
// Code after an assertion must still leave a safe state for Release builds, where the
// check is gone: an assertion documents and catches, it does not replace handling.
//
// Calls by name (messages, SceneLinks calls) that find no receiver are not errors: the game
// sends optional messages on purpose. Debug checks log a warning once per name
// (DebugChecks::NoReceiver), so a misspelled name shows up while developing without
// flooding the log.
#include <string_view>

#if !defined(NDEBUG) || defined(ENGINE_ASSERTS)
#define ENGINE_ASSERT(cond, message)                                                               \
    ((cond) ? static_cast<void>(0) : ::engine::AssertFailed(#cond, message, __FILE__, __LINE__))
#else
#define ENGINE_ASSERT(cond, message) static_cast<void>(sizeof(!(cond)))
#endif

namespace engine {

/// Logs the failed check and aborts the process.
[[noreturn]] void AssertFailed(const char* condition, std::string_view message, const char* file,
                               int line);

class DebugChecks {
  public:
    /// Whether the debug-only warnings are on: true in debug builds (no NDEBUG), false in
    /// Release and sanitizer builds, unless a test sets it.
    static bool enabled();
    static void SetEnabled(bool on);

    /// A call by name found no receiver: with debug checks on, logs
    /// "no receiver for WHAT 'NAME' (a call by name that nothing handles; check the spelling)"
    /// the first time this `what` and `name` meet, and nothing after. `what` says which kind of
    /// call ("message", "SceneLinks call TYPE.").
    static void NoReceiver(std::string_view what, std::string_view name);
    /// Forgets which names were warned about (tests).
    static void ResetWarnings();
};

} // namespace engine
