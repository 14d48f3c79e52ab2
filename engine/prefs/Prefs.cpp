#include "engine/prefs/Prefs.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <system_error>
#include <unordered_map>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Stored in the table's `type` column. The codes are part of the file format: never renumber.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

struct Entry {
    Kind kind = Kind::Int;
    int32_t i = 0;
    float f = 0.0f;
    std::string s;
};

// Transparent hashing lets a string_view key find a std::string key without building a
// temporary string, which keeps read hits free of heap traffic.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view k) const noexcept {
        return std::hash<std::string_view>{}(k);
    }
};

using Cache = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

struct Store {
    bool open = false;
    std::string dir;
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    Cache cache;
    // One message per run of failures: a full disk must not flood the log on every write.
    bool writeFailureLogged = false;
    // The data folder setting this store follows (Paths keeps it in one long-lived string), or
    // null when it was opened on an explicit folder.
    const std::string* followed = nullptr;
};

Store& S() {
    static Store s;
    return s;
}

// How a failed open is handled: a file SQLite cannot make sense of is moved aside, while a file
// we merely cannot reach right now (permissions, locks, a full disk) is left alone, since
// moving it would throw away values that are still good.
enum class OpenFailure { None, Corrupt, Unavailable };

OpenFailure Classify(int rc) {
    switch (rc & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_AUTH:
        return OpenFailure::Unavailable;
    default:
        return OpenFailure::Corrupt;
    }
}

// SQLite binds a null pointer as SQL NULL; an empty key or string must stay an empty text.
const char* TextPtr(std::string_view v) {
    return v.data() ? v.data() : "";
}

void CloseDatabase(Store& s) {
    sqlite3_finalize(s.upsert);
    sqlite3_finalize(s.remove);
    sqlite3_finalize(s.removeAll);
    s.upsert = s.remove = s.removeAll = nullptr;
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
}

struct OpenResult {
    OpenFailure failure = OpenFailure::None;
    std::string reason;
};

OpenResult Fail(Store& s, int rc, const char* what) {
    OpenResult r;
    r.failure = Classify(rc);
    r.reason = std::string(what) + ": " + (s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc));
    CloseDatabase(s);
    return r;
}

// Opens s.path, checks it, prepares the statements and fills the cache. On failure the database
// is closed and the cache left empty.
OpenResult OpenDatabase(Store& s) {
    s.cache.clear();
    int rc =
        sqlite3_open_v2(s.path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(s, rc, "open");
    sqlite3_extended_result_codes(s.db, 1);
    // Another copy of the game may hold the file for a moment; wait rather than fail.
    sqlite3_busy_timeout(s.db, 2000);

    // quick_check reads every page, so a damaged file is found here rather than at some later
    // write; the store is small enough for this to cost well under a millisecond.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(s.db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return Fail(s, rc, "check");
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(check, 0);
        verdict = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return Fail(s, rc, "check");
    if (verdict != "ok") {
        OpenResult r{OpenFailure::Corrupt, "check: " + verdict};
        CloseDatabase(s);
        return r;
    }

    // WAL: a commit is one append to the log file, which the kernel keeps even if the process
    // dies the next instant. NORMAL skips the fsync per commit; only a power cut can lose the
    // most recent writes, which is the trade we want for a settings store.
    rc = sqlite3_exec(s.db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(s, rc, "journal mode");
    rc = sqlite3_exec(s.db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(s, rc, "synchronous");
    rc = sqlite3_exec(s.db,
                      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
                      "type INTEGER NOT NULL, value) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(s, rc, "create table");

    // A table of the same name but another shape fails here, and is treated as corrupt.
    rc = sqlite3_prepare_v3(s.db,
                            "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                            SQLITE_PREPARE_PERSISTENT, &s.upsert, nullptr);
    if (rc != SQLITE_OK) return Fail(s, rc, "prepare");
    rc = sqlite3_prepare_v3(s.db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                            &s.remove, nullptr);
    if (rc != SQLITE_OK) return Fail(s, rc, "prepare");
    rc = sqlite3_prepare_v3(s.db, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &s.removeAll,
                            nullptr);
    if (rc != SQLITE_OK) return Fail(s, rc, "prepare");

    sqlite3_stmt* all = nullptr;
    rc = sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM prefs", -1, &all, nullptr);
    if (rc != SQLITE_OK) return Fail(s, rc, "read");
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(all, 0)));
        const int type = sqlite3_column_int(all, 1);
        Entry e;
        switch (type) {
        case static_cast<int>(Kind::Int):
            e.kind = Kind::Int;
            e.i = static_cast<int32_t>(sqlite3_column_int64(all, 2));
            break;
        case static_cast<int>(Kind::Float):
            e.kind = Kind::Float;
            // SQLite stores a NaN as NULL.
            e.f = sqlite3_column_type(all, 2) == SQLITE_NULL
                      ? std::numeric_limits<float>::quiet_NaN()
                      : static_cast<float>(sqlite3_column_double(all, 2));
            break;
        case static_cast<int>(Kind::String): {
            e.kind = Kind::String;
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(all, 2));
            e.s.assign(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(all, 2)));
            break;
        }
        default:
            // Written by some other version of the store: keep the row on disk untouched and
            // leave the key absent here rather than guess at its meaning.
            Log::Warning("Stored settings: ignoring key \"" + key + "\" of unknown type " +
                         std::to_string(type));
            continue;
        }
        s.cache.insert_or_assign(std::move(key), std::move(e));
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) {
        s.cache.clear();
        return Fail(s, rc, "read");
    }
    return {};
}

// Moves the unreadable database and its journal companions aside. The companions must go too:
// a stale "-wal" file next to a fresh database would be replayed into it.
bool MoveAside(const Store& s) {
    const fs::path corrupt = fs::path(s.dir) / Prefs::kCorruptFileName;
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::remove(corrupt.string() + suffix, ec);
        const std::string from = s.path + suffix;
        if (fs::exists(from, ec)) {
            fs::rename(from, corrupt.string() + suffix, ec);
            if (ec) fs::remove(from, ec);
        }
    }
    ec.clear();
    fs::rename(s.path, corrupt, ec);
    if (!ec) return true;
    fs::remove(s.path, ec);
    return !ec;
}

void LogUnavailable(const Store& s, const std::string& reason) {
    Log::Error("Stored settings: cannot open " + s.path + " (" + reason +
               "); settings will only last until the game closes. Make sure the folder exists "
               "and is writable, then restart.");
}

// Opens s.path, recovering from a corrupt file. Leaves the store usable in every case.
bool OpenOrRecover(Store& s) {
    OpenResult r = OpenDatabase(s);
    if (r.failure == OpenFailure::Corrupt) {
        const std::string corrupt = (fs::path(s.dir) / Prefs::kCorruptFileName).string();
        if (MoveAside(s)) {
            Log::Error("Stored settings: " + s.path + " could not be read (" + r.reason +
                       "); moved it to " + corrupt + " and started with empty settings.");
            r = OpenDatabase(s);
        } else {
            Log::Error("Stored settings: " + s.path + " could not be read (" + r.reason +
                       ") and could not be moved aside; delete it to start with empty settings.");
            r.failure = OpenFailure::Unavailable;
            r.reason = "unreadable file";
        }
    }
    if (r.failure != OpenFailure::None) {
        LogUnavailable(s, r.reason);
        return false;
    }
    return true;
}

// The store, opened on the data folder when it is not open yet, and reopened when the data folder
// was changed since (the runner and tests start the engine again with another --data-dir).
Store& Ready() {
    Store& s = S();
    if (s.open && (!s.followed || *s.followed == s.dir)) return s;
    const std::string& dir = Paths::persistentData();
    Prefs::Open(dir);
    s.followed = &dir;
    return s;
}

int Step(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc;
}

// Upserts one entry; returns SQLite's result code (SQLITE_DONE on success).
int WriteEntry(Store& s, std::string_view key, const Entry& e) {
    sqlite3_stmt* st = s.upsert;
    sqlite3_bind_text(st, 1, TextPtr(key), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, 2, static_cast<int>(e.kind));
    switch (e.kind) {
    case Kind::Int:
        sqlite3_bind_int64(st, 3, e.i);
        break;
    case Kind::Float:
        sqlite3_bind_double(st, 3, static_cast<double>(e.f));
        break;
    case Kind::String:
        sqlite3_bind_text(st, 3, e.s.data(), static_cast<int>(e.s.size()), SQLITE_STATIC);
        break;
    }
    return Step(st);
}

// A database that goes bad while the game runs: move it aside and write everything we hold in
// memory into a fresh one, so nothing the player has is lost.
void RecoverWhileRunning(Store& s, const std::string& reason) {
    Cache keep = std::move(s.cache);
    CloseDatabase(s);
    const std::string corrupt = (fs::path(s.dir) / Prefs::kCorruptFileName).string();
    if (!MoveAside(s)) {
        s.cache = std::move(keep);
        LogUnavailable(s, reason);
        return;
    }
    Log::Error("Stored settings: " + s.path + " became unreadable (" + reason + "); moved it to " +
               corrupt + " and rewrote the current settings into a new file.");
    OpenResult r = OpenDatabase(s);
    if (r.failure != OpenFailure::None) {
        s.cache = std::move(keep);
        LogUnavailable(s, r.reason);
        return;
    }
    sqlite3_exec(s.db, "BEGIN", nullptr, nullptr, nullptr);
    bool ok = true;
    for (const auto& [k, e] : keep)
        ok = WriteEntry(s, k, e) == SQLITE_DONE && ok;
    sqlite3_exec(s.db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    s.cache = std::move(keep);
}

// Handles the result code of a write of `key`: a database gone bad is rebuilt from memory, any
// other failure is logged once until a write succeeds again.
void Persisted(Store& s, int rc, std::string_view key) {
    if (rc == SQLITE_DONE || rc == SQLITE_OK) {
        s.writeFailureLogged = false;
        return;
    }
    const int primary = rc & 0xff;
    const std::string reason = sqlite3_errstr(rc);
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        RecoverWhileRunning(s, reason);
        return;
    }
    if (!s.writeFailureLogged) {
        s.writeFailureLogged = true;
        Log::Error("Stored settings: could not save \"" + std::string(key) + "\" (" + reason +
                   "); the change is kept until the game closes. Free some disk space or check "
                   "the permissions of " +
                   s.dir + ".");
    }
}

// Writes one entry through to the database (nothing to do in the in-memory fallback).
void Persist(Store& s, std::string_view key, const Entry& e) {
    if (s.db) Persisted(s, WriteEntry(s, key, e), key);
}

Entry& Slot(Store& s, std::string_view key) {
    auto it = s.cache.find(key);
    if (it == s.cache.end()) it = s.cache.emplace(std::string(key), Entry{}).first;
    return it->second;
}

const Entry* Find(std::string_view key) {
    Store& s = Ready();
    auto it = s.cache.find(key);
    return it == s.cache.end() ? nullptr : &it->second;
}

// Engine::Shutdown closes the store, so the next Engine::Init (perhaps on another data folder)
// starts from what is on disk.
class PrefsSystem final : public System {
  public:
    void OnShutdown() override { Prefs::Close(); }
};

PrefsSystem gPrefsSystem;
const bool gPrefsSystemAdded = (Engine::AddSystem(&gPrefsSystem), true);

} // namespace

bool Prefs::Open(const std::string& dir) {
    Store& s = S();
    if (s.open) Close();
    s.open = true;
    s.followed = nullptr;
    s.writeFailureLogged = false;
    s.dir = dir;
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    s.path = (fs::path(dir) / kFileName).string();
    return OpenOrRecover(s);
}

void Prefs::Close() {
    Store& s = S();
    CloseDatabase(s);
    s.cache.clear();
    s.open = false;
    s.path.clear();
    s.dir.clear();
    s.followed = nullptr;
}

bool Prefs::IsOpen() {
    return S().open;
}
bool Prefs::IsPersistent() {
    return S().db != nullptr;
}
const std::string& Prefs::DatabasePath() {
    return S().path;
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    const Entry* e = Find(key);
    return e && e->kind == Kind::Int ? e->i : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const Entry* e = Find(key);
    return e && e->kind == Kind::Float ? e->f : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return std::string(GetStringView(key, defaultValue));
}

std::string_view Prefs::GetStringView(std::string_view key, std::string_view defaultValue) {
    const Entry* e = Find(key);
    return e && e->kind == Kind::String ? std::string_view(e->s) : defaultValue;
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    Store& s = Ready();
    Entry& e = Slot(s, key);
    e.kind = Kind::Int;
    e.i = value;
    e.s.clear();
    Persist(s, key, e);
}

void Prefs::SetFloat(std::string_view key, float value) {
    Store& s = Ready();
    Entry& e = Slot(s, key);
    e.kind = Kind::Float;
    e.f = value;
    e.s.clear();
    Persist(s, key, e);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Store& s = Ready();
    Entry& e = Slot(s, key);
    e.kind = Kind::String;
    e.s.assign(value);
    Persist(s, key, e);
}

bool Prefs::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void Prefs::DeleteKey(std::string_view key) {
    Store& s = Ready();
    auto it = s.cache.find(key);
    if (it == s.cache.end()) return;
    if (s.db) {
        sqlite3_bind_text(s.remove, 1, TextPtr(key), static_cast<int>(key.size()), SQLITE_STATIC);
        Persisted(s, Step(s.remove), key);
    }
    s.cache.erase(it);
}

void Prefs::DeleteAll() {
    Store& s = Ready();
    if (s.db) Persisted(s, Step(s.removeAll), "(all keys)");
    s.cache.clear();
}

} // namespace engine
