#pragma once
// The "junction" route feature: where the line has points, a siding (the spur) branches off to
// one side and ends at a barricade the driver can see from the points. The points start set for
// the spur; an arrow trigger before them flashes the side of the line on the HUD, the junction
// volume over the approach applies the driver's request, lever reset triggers stand on both
// branches past the points, and a track customizer behind them takes the spur out and puts its
// closed-off mouth in. See docs/levels.md.
//
//   {"type": "junction", "name": "Junction1", "at": 1200, "spur": "right", "length": 220,
//    "arrow": 150}
//
// The line piece after the points is the main branch: the builder ends a track piece at `at`
// and names the next one "<name>Main" (Breaks), with a collider the junction switches.
#include "levelrun/LevelBuilder.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace LevelJunction {

struct Break {
    float at = 0;     ///< distance of the points along the line, metres
    std::string name; ///< the junction's name
};

/// The junctions of a route's features (in any order); unnamed ones get "Junction<at>".
std::vector<Break> Breaks(const nlohmann::json& features);

/// The collider object the builder puts below the main branch's first piece.
nlohmann::json MainBed();

/// The junction feature's object (volume, TurnManager, spur, barricade, arrow, resets,
/// customizer). False with `error` on a bad field.
bool Emit(const nlohmann::json& f, const LevelBuilder::Line& line, std::string& error,
          nlohmann::json& out);

/// Metres of line past the points that the junction's spur runs beside.
float SpurLength(const nlohmann::json& f);

} // namespace LevelJunction
