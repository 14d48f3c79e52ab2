#pragma once
// The game's log. Lines go to the log file in the data folder and to the console (stdout, or
// stderr while a scenario script runs). Lines are kept in memory since the last Mark() so the
// runner can search them. Debug lines (the ones a game writes every frame or for every part
// of a train) go everywhere but the console, unless verbose output is on (--verbose).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Debug };

class Log {
  public:
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    /// A line for the log file, the listeners and the search window; on the console only
    /// when verbose.
    static void Debug(std::string_view line);
    /// Debug lines on the console too (default off).
    static void SetVerbose(bool verbose);
    static bool verbose();
    static void Write(LogLevel level, std::string_view line);

    /// Opens (appends to) the log file; empty path closes it.
    static void SetFile(const std::string& path);
    /// true: console output to stderr; false: stdout.
    static void SetConsoleToStderr(bool toStderr);
    static void SetConsoleEnabled(bool enabled);
    /// Starts a new search window.
    static void Mark();
    /// Lines written since the last Mark().
    static const std::vector<std::string>& SinceMark();
    static int CountSinceMark(std::string_view text);
    /// Observers get every line (tests use this).
    static int AddListener(std::function<void(LogLevel, std::string_view)> fn);
    static void RemoveListener(int id);
};

} // namespace engine
