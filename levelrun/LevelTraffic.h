#pragma once
// Traffic that the route's track-rule features bring with them (see docs/levels.md):
//
// - a signal with "ai": {"kind": "dummy" | "physical", "from": "left" | "right", "activate": 200,
//   "cars": 3, "speed": 14, "start": 260, "second": true}: an AI train crossing the line 45 m
//   past the signal on its own track, hidden until the player's engine reaches the activator
//   `activate` metres before the signal (which turns it red). When its last car has cleared
//   the line the cross volume turns the signal green, sends the second train (a dummy passing
//   on a track beside the line towards the player) and swaps the AI track's colliders; a
//   destroyer volume removes the first train.
// - a crossing with "cars": 1 or 2 (and "road": true): the road across the line with gate
//   posts, a car release volume `release` metres before (default 260) and the cars: the
//   first drives over the line long before the train is there, the second drives up to the
//   lowered gate on the far side and waits.
// - the feature "pedestrians": {"at", "count", "side"}: people walking up and down beside the
//   line and one standing.
#include "levelrun/LevelBuilder.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace LevelTraffic {

/// Adds the AI train set-up of `f["ai"]` to the signal object `signal` (already built).
bool SignalTraffic(const nlohmann::json& f, const LevelBuilder::Line& line, std::string& error,
                   nlohmann::json& signal);

/// Adds the road, gate posts and the cars of `f` to the crossing object `crossing`.
bool CrossingTraffic(const nlohmann::json& f, const LevelBuilder::Line& line, std::string& error,
                     nlohmann::json& crossing);

/// The "pedestrians" feature's object.
bool Pedestrians(const nlohmann::json& f, const LevelBuilder::Line& line, std::string& error,
                 nlohmann::json& out);

} // namespace LevelTraffic
