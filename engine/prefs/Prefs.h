#pragma once
// The stored settings: a flat, persistent map from text keys to one typed value each (a 32-bit
// signed integer, a 32-bit float or a string).
//
// Storage. The values live in the SQLite database "prefs.db" in a data folder (normally
// Paths::persistentData()), in WAL journal mode. Every Set and Delete is its own committed
// transaction before the call returns, so a process that is killed (SIGKILL, a crash) right
// after a write still finds the value at the next start; only a power loss may drop the last
// few writes. Reads are served from an in-memory copy of the whole store, so a read of an
// integer or a float never touches the disk or the heap.
//
// Types. A key holds exactly one value of one type; setting it with another type replaces both.
// Reads are strictly typed: GetInt of a key that holds a float or a string returns the default,
// and likewise for the other getters (there is no silent conversion). HasKey is true whatever
// the type.
//
// Failures never throw and never crash. A database that cannot be read as one is logged as an
// error, moved aside to "prefs.db.corrupt" (with its "-wal"/"-shm" companions) and replaced by an
// empty one. When no database can be created at all (for example a read-only folder) the store
// keeps working in memory for this run and logs how to fix it.
//
// Opening. Any accessor opens the store lazily on Paths::persistentData(), and reopens it when that
// folder has changed since (Engine::Init with another data folder); Engine::Shutdown closes it.
// Open(dir) instead pins the store to `dir` until Close.
//
// Threads: main thread only (like all game logic).
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// The stored settings (static interface; the store itself lives for the whole program).
class Prefs {
  public:
    /// Opens (creating when missing) `dir`/prefs.db and loads it into memory. Closes the store
    /// first if it is open. Creates `dir` when it does not exist. Returns false when the values
    /// will not persist (the store then runs in memory; the reason has been logged).
    static bool Open(const std::string& dir);
    /// Closes the database and forgets the in-memory copy. Nothing is lost: every write is
    /// already committed. The next call to any accessor reopens lazily.
    static void Close();
    static bool IsOpen();
    /// True while writes reach the database file (false in the in-memory fallback).
    static bool IsPersistent();
    /// Full path of the database file in use (empty when closed).
    static const std::string& DatabasePath();

    /// The integer under `key`, or `defaultValue` when absent or not an integer.
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    /// The float under `key`, or `defaultValue` when absent or not a float.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    /// A copy of the string under `key`, or `defaultValue` when absent or not a string.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    /// The string under `key` without copying it, or `defaultValue` when absent or not a string.
    /// The view stays valid until the next Set/Delete of that key, DeleteAll or Close.
    static std::string_view GetStringView(std::string_view key, std::string_view defaultValue = {});

    /// Stores `value` under `key` (replacing a value of any type) and commits it before
    /// returning. A failed commit is logged; the value then lasts in memory for this run.
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    /// True when `key` holds a value of any type.
    static bool HasKey(std::string_view key);
    /// Removes `key` (no-op when absent).
    static void DeleteKey(std::string_view key);
    /// Removes every key.
    static void DeleteAll();

    /// Name of the database file inside the data folder.
    static constexpr std::string_view kFileName = "prefs.db";
    /// Name a database that could not be read is moved to, inside the same folder.
    static constexpr std::string_view kCorruptFileName = "prefs.db.corrupt";
};

} // namespace engine
