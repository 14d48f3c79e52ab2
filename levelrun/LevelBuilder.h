#pragma once
// Turns a level route file (content "levels/LevelN.route.json") into level scene JSON, so
// that "LevelN" loads like any other scene. It is registered as the scene source for
// ".route.json" when the program starts. The route format is documented in docs/content.md:
// a start pose, a list of track pieces (straights and curves, each with an optional
// gradient) and features placed at distances along the line (stations, speed zones, XP
// triggers, signals, crossings, junctions, AI traffic, save points, prompts, scenery, and
// plain objects). The builder adds the "GameManager" object with the HUD and the six trains.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

class LevelBuilder {
  public:
    /// A point of the line: world position and heading (degrees about +Y, 0 = +Z, positive
    /// turns right towards +X), and the grade (rise per metre) there.
    struct Pose {
        engine::Vector3 position;
        float heading = 0;
        float grade = 0;
        engine::Vector3 forward() const;
        engine::Vector3 right() const;
        engine::Quaternion rotation() const;
    };

    /// The route's centre line, sampled every `step` metres or closer, from its pieces.
    struct Line {
        std::vector<Pose> samples;   ///< ordered along the line
        std::vector<float> distance; ///< distance of each sample from the start, metres
        float length() const { return distance.empty() ? 0.0f : distance.back(); }
        /// The pose at distance `s` (clamped to the line), interpolated between samples.
        Pose At(float s) const;
        /// A stretch of ground under the line: its middle `s`, its `length` along the line, the
        /// grade it slopes at, and the distance `facing` whose heading it takes (metres).
        struct GroundSpan {
            float s, length, grade, facing;
        };
        /// The ground under the whole line (and `beyond` metres past both ends) in spans of at
        /// most `every` metres that overlap by `overlap`, each sloping with its own stretch of
        /// one grade (none spans a change of grade); over a crest the overlap shrinks so that
        /// no span rises to the rails of the next stretch.
        std::vector<GroundSpan> GroundSpans(float every, float overlap, float beyond) const;
    };

    /// Builds scene JSON from route JSON. `label` names the file in messages. On error returns
    /// false and sets `error` to one line naming the file, the entry and the field at fault.
    static bool Build(const std::string& routeText, const std::string& label,
                      std::string& sceneJson, std::string& error);
    /// Reads the route file `contentRelPath` and builds it (the registered scene source).
    static bool BuildFile(const std::string& contentRelPath, std::string& sceneJson,
                          std::string& error);
    /// Build without the guard against values of the wrong type.
    static bool BuildRoute(const std::string& routeText, const std::string& label,
                           std::string& sceneJson, std::string& error);
    /// Build, BuildRoute and BuildFile giving the scene document itself rather than its text
    /// (what scene loads use: the text round trip of a level costs tens of milliseconds).
    static bool BuildDocument(const std::string& routeText, const std::string& label,
                              nlohmann::json& scene, std::string& error);
    static bool BuildRouteDocument(const std::string& routeText, const std::string& label,
                                   nlohmann::json& scene, std::string& error);
    static bool BuildFileDocument(const std::string& contentRelPath, nlohmann::json& scene,
                                  std::string& error);
    /// The centre line of a route file's text (tests and tools); false with `error` on error.
    static bool BuildLine(const std::string& routeText, const std::string& label, Line& line,
                          std::string& error);
};
