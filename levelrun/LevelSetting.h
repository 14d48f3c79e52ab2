#pragma once
// A level's setting: its scenery set (ground tiles and the models along the line) and its sky
// set-up (the analytic sky dome and sun, the hour, the weather, ambient light and fog, lamps
// after dark), both named by the route and described in content "levels/settings.json". Also
// the scenery features a route places itself: cuttings and river bridges.
//
// Used by the level builder only; see docs/levels.md for the sets and set-ups.
#include "levelrun/LevelBuilder.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <utility>
#include <vector>

namespace LevelSetting {

/// Stretches of the line (from, to metres) where scenery models must not stand: junction
/// spurs, AI train crossings, level crossings and bridges.
using ClearRanges = std::vector<std::pair<float, float>>;

/// Whether the route names a scenery set (then the set brings its own ground).
bool HasScenery(const nlohmann::json& route);

/// Appends the sky, ground and scenery objects of `route`'s "scenery" and "sky" to `objects`.
/// False with `error` (naming the field and the fix) when a name is unknown or the settings
/// file is unreadable.
bool Emit(const nlohmann::json& route, const LevelBuilder::Line& line, const ClearRanges& clear,
          std::string& error, nlohmann::json& objects);

/// Feature "cutting": earth banks on both sides from `from` to `to`. Feature "bridge": a bridge
/// and the river under it at `at`. False with `error` on a bad field.
bool Cutting(const nlohmann::json& f, const LevelBuilder::Line& line, std::string& error,
             nlohmann::json& out);
bool Bridge(const nlohmann::json& f, const LevelBuilder::Line& line, std::string& error,
            nlohmann::json& out);

} // namespace LevelSetting
