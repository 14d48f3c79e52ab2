/*
 * Ends the process on a failed assertion, and keeps a switch and a memory of names for the
 * warnings about unhandled calls. The state sits in a function-local static, so it exists from its
 * first use.
 */
#include "engine/core/Assert.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace engine {

namespace {
struct State {
    std::mutex mu;
#if !defined(NDEBUG) // debug builds only: sanitizer builds keep Release's log
    std::atomic<bool> enabled = true;
#else
    std::atomic<bool> enabled = false;
#endif
    // Guarded by mu; the switch is atomic and is read without the lock.
    std::set<std::string, std::less<>> warned;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void AssertFailed(const char* condition, std::string_view message, const char* file, int line) {
    std::string text = std::string("assertion failed: ") + condition + " (" + std::string(message) +
                       ") at " + file + ":" + std::to_string(line);
    Log::Error(text);
    std::fprintf(stderr, "%s\n", text.c_str()); // also when the log's console is off
    std::fflush(stderr);
    std::abort();
}

bool DebugChecks::enabled() {
    return S().enabled;
}

void DebugChecks::SetEnabled(bool on) {
    S().enabled = on;
}

void DebugChecks::NoReceiver(std::string_view what, std::string_view name) {
    State& s = S();
    if (!s.enabled) return;
    // Kind and name together form the key, as in "message 'Jump'", so one name can warn once for
    // each kind.
    std::string key = std::string(what) + " '" + std::string(name) + "'";
    {
        std::lock_guard lock(s.mu);
        // An insert that adds nothing means this key was reported before. The lock ends with this
        // block, before the log call.
        if (!s.warned.insert(key).second) return;
    }
    Log::Warning("no receiver for " + key +
                 " (a call by name that nothing handles; check the spelling)");
}

void DebugChecks::ResetWarnings() {
    std::lock_guard lock(S().mu);
    S().warned.clear();
}

} // namespace engine
