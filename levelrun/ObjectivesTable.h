#pragma once
// The per-level objectives table: for each of the 20 levels the XP that earns three stars,
// the time limit and the number of station stops. It is content (levels/objectives.json):
//
//     {"maxXP": [1000, ...], "TotalTime": [300, ...], "TotalStops": [2, ...]}
//
// Both the level map's objectives popup and the level controller read it from here, so a
// level opened directly (tests, scripts) before any map has shown its popup still finds its
// time limit and stop count, and the stars the popup promises are the ones the level awards.
#include <string>
#include <vector>

class ObjectivesTable {
  public:
    /// Content-relative path of the table.
    static constexpr const char* kFile = "levels/objectives.json";
    /// Number of levels the game has.
    static constexpr int kLevels = 20;

    /// Per level, index level − 1: XP for three stars, time limit in whole seconds, and the
    /// number of station arrivals (the arrival with that number completes the level).
    std::vector<int> maxXP, TotalTime, TotalStops;

    /// The table of the current content folder, read on first use and kept for the run. A
    /// missing or malformed file logs one error naming the file and the fix, and gives an
    /// empty table (every lookup then answers its fallback).
    static const ObjectivesTable& Get();
    /// Forgets the cached table (tests that switch content folders).
    static void Reload();
    /// Parses a table from JSON text. On error returns false and sets `error` to one line
    /// naming `label`, the array and the entry at fault.
    static bool Parse(const std::string& text, const std::string& label, ObjectivesTable& out,
                      std::string& error);

    /// Entry `level` − 1 of `column`, or `fallback` when the level is outside the table.
    static int At(const std::vector<int>& column, int level, int fallback);
};
