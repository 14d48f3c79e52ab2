#pragma once
// The rail graph: every active track piece, how their ends join, and the step that moves the
// trains along them. Engine-internal for the most part; RailTrain is the game-facing side.
#include "engine/math/Vector.h"

#include <vector>

namespace engine {

class TrackPiece;
class RailTrain;

/// Registry of active track pieces and trains, and the joint rules.
class RailGraph {
  public:
    /// Two piece ends closer than this (metres) are joined.
    static constexpr float kJoinTolerance = 0.5f;
    /// A train is placed on the nearest line within this distance (metres) of its root.
    static constexpr float kPlaceDistance = 10.0f;

    /// The piece that continues a train leaving `from` through the end at `endPoint`, heading
    /// along `heading`: among the pieces joined there (not `from`) and turning by less than 90
    /// degrees, the passable one that turns least. Returns null when none; `reversed` tells
    /// whether the train runs the continuation from its end towards its start.
    static TrackPiece* Continuation(const TrackPiece* from, const Vector3& endPoint,
                                    const Vector3& heading, bool& reversed);
    /// The passable piece whose centre line passes nearest to `world` (within `maxDistance`),
    /// with the distance along it; null when none.
    static TrackPiece* Nearest(const Vector3& world, float maxDistance, float& distanceAlong);

    static const std::vector<TrackPiece*>& pieces();
    static const std::vector<RailTrain*>& trains();
    /// Bumped whenever a piece or train joins or leaves.
    static unsigned generation();

    /// Moves every train on the rails by one fixed step of `dt` seconds.
    static void StepTrains(float dt);
    /// Puts trains that became active on the line (end of frame, so a train activated in a
    /// frame stands on its track before that frame is drawn).
    static void PlacePending();

    // Engine-internal registration.
    static void AddPiece(TrackPiece* p);
    static void RemovePiece(TrackPiece* p);
    static void AddTrain(RailTrain* t);
    static void RemoveTrain(RailTrain* t);
    static void Clear();
};

} // namespace engine
