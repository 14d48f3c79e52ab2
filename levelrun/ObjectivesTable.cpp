/*
 * Loads, checks and caches the table of per-level objectives. Get reads the content file on first
 * use and hands the text to Parse, which checks each of the three columns with ReadColumn. Get and
 * Reload share one cached table, and At is the bounds-checked way to read a column.
 */
#include "levelrun/ObjectivesTable.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace {
// An empty optional means not loaded yet, which differs from a loaded table without entries.
std::optional<ObjectivesTable>& Cache() {
    static std::optional<ObjectivesTable> table;
    return table;
}

bool ReadColumn(const nlohmann::json& doc, const char* key, const std::string& label,
                std::vector<int>& out, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) {
        error = label + ": \"" + key + "\" must be an array of " +
                std::to_string(ObjectivesTable::kLevels) + " whole numbers, one per level";
        return false;
    }
    out.clear();
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& v = (*it)[i];
        // Bounded so that sums and products of the values (stars, time) stay in range.
        int n = -1;
        // The type test comes first, so 3.0 is refused although its value is whole. The limit
        // itself, 1000000, is accepted.
        if (!v.is_number_integer() || !engine::JsonReader::Int(v, n) || n < 0 || n > 1000000) {
            error = label + ": \"" + key + "\"[" + std::to_string(i) + "] (level " +
                    std::to_string(i + 1) + ") must be a whole number from 0 to 1000000";
            return false;
        }
        out.push_back(n);
    }
    if (out.size() != static_cast<size_t>(ObjectivesTable::kLevels)) {
        error = label + ": \"" + key + "\" has " + std::to_string(out.size()) +
                " entries; give one for each of the " + std::to_string(ObjectivesTable::kLevels) +
                " levels";
        return false;
    }
    return true;
}
} // namespace

bool ObjectivesTable::Parse(const std::string& text, const std::string& label, ObjectivesTable& out,
                            std::string& error) {
    nlohmann::json doc;
    if (!engine::JsonReader::Parse(text, label, doc, error)) return false;
    if (!doc.is_object()) {
        error = label + ": not a JSON object; expected {\"maxXP\":[...],\"TotalTime\":[...],"
                        "\"TotalStops\":[...]}";
        return false;
    }
    // Filled separately and moved to `out` only after every check, so a failed parse leaves `out`
    // as it was. Get depends on this to keep an empty table after an error.
    ObjectivesTable t;
    if (!ReadColumn(doc, "maxXP", label, t.maxXP, error) ||
        !ReadColumn(doc, "TotalTime", label, t.TotalTime, error) ||
        !ReadColumn(doc, "TotalStops", label, t.TotalStops, error))
        return false;
    for (size_t i = 0; i < t.maxXP.size(); ++i)
        if (t.maxXP[i] < 3) {
            // The stars divide the run's XP by a third of maxXP, which must not be 0.
            error = label + ": \"maxXP\"[" + std::to_string(i) + "] (level " +
                    std::to_string(i + 1) + ") must be at least 3";
            return false;
        }
    out = std::move(t);
    return true;
}

const ObjectivesTable& ObjectivesTable::Get() {
    auto& cache = Cache();
    if (!cache) {
        // Created before the file is read, so a failure also counts as loaded and its error is
        // logged once instead of at each lookup.
        cache.emplace();
        std::string text, error;
        const std::string path = engine::Paths::ContentFile(kFile);
        if (!engine::Paths::ReadFile(path, text))
            engine::Log::Error(std::string("Objectives table ") + path +
                               " is missing; add it to the content folder");
        else if (!Parse(text, kFile, *cache, error))
            engine::Log::Error(error);
    }
    return *cache;
}

void ObjectivesTable::Reload() {
    // Destroys the table, so a reference obtained from Get must not be used after this call.
    Cache().reset();
}

int ObjectivesTable::At(const std::vector<int>& column, int level, int fallback) {
    // Levels count from 1: level 20 reads index 19, while 0 and 21 give the fallback. An empty
    // column gives it for every level.
    if (level < 1 || level > static_cast<int>(column.size())) return fallback;
    return column[static_cast<size_t>(level - 1)];
}
