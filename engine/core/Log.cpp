/*
 * Fans one line out to the console, the open file, the lines held since the last mark, and the
 * listeners. The level shortcuts go through Write, which does the first three under the mutex and
 * calls the listeners after releasing it. Settings, file handle and listener table sit in one
 * shared state object.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::mutex mu;
    FILE* file = nullptr;
    bool toStderr = false;
    bool console = true;
    bool verbose = false;
    std::vector<std::string> sinceMark;
    std::map<int, std::function<void(LogLevel, std::string_view)>> listeners;
    int nextId = 1;
};
// Built on first use, so a static initialiser elsewhere can already log.
LogState& S() {
    static LogState s;
    return s;
}
} // namespace

void Log::Info(std::string_view l) {
    Write(LogLevel::Info, l);
}
void Log::Warning(std::string_view l) {
    Write(LogLevel::Warning, l);
}
void Log::Error(std::string_view l) {
    Write(LogLevel::Error, l);
}
void Log::Debug(std::string_view l) {
    Write(LogLevel::Debug, l);
}
void Log::SetVerbose(bool v) {
    S().verbose = v;
}
bool Log::verbose() {
    return S().verbose;
}

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = S();
    std::unique_lock lock(s.mu);
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                                                      : "";
    if (s.console && (level != LogLevel::Debug || s.verbose)) {
        FILE* out = s.toStderr ? stderr : stdout;
        // The view need not end in a NUL, so its length is passed along.
        std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
        std::fflush(out);
    }
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
        std::fflush(s.file);
    }
    // Held without the level prefix, and at every level, Debug included.
    s.sinceMark.emplace_back(line);
    // The mutex is not recursive, so calling a listener that logs while holding it would lock up.
    // As this is a copy, a listener removed during the loop can still get this line.
    auto listeners = s.listeners; // listeners may log
    lock.unlock();
    for (auto& [id, fn] : listeners)
        fn(level, line);
}

void Log::SetFile(const std::string& path) {
    auto& s = S();
    std::lock_guard lock(s.mu);
    if (s.file) std::fclose(s.file);
    // If the open fails the handle is null and Write skips the file.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetConsoleToStderr(bool e) {
    S().toStderr = e;
}
void Log::SetConsoleEnabled(bool e) {
    S().console = e;
}

void Log::Mark() {
    std::lock_guard lock(S().mu);
    S().sinceMark.clear();
}

const std::vector<std::string>& Log::SinceMark() {
    return S().sinceMark;
}

int Log::CountSinceMark(std::string_view text) {
    std::lock_guard lock(S().mu);
    int n = 0;
    for (auto& l : S().sinceMark)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

int Log::AddListener(std::function<void(LogLevel, std::string_view)> fn) {
    std::lock_guard lock(S().mu);
    int id = S().nextId++;
    S().listeners[id] = std::move(fn);
    return id;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(S().mu);
    S().listeners.erase(id);
}

} // namespace engine
