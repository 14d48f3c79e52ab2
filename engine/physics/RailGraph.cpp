/*
 * Holds the shared lists of track pieces and trains and answers two geometric questions: which
 * piece carries on from an end, and which lies nearest a point. No links between pieces are
 * stored; joins are found by scanning the list at each query. Adding, removing or clearing bumps a
 * generation counter, which lets a waiting train skip retries while nothing has changed.
 */
#include "engine/physics/internal/RailGraph.h"

#include "engine/physics/RailTrain.h"
#include "engine/physics/TrackPiece.h"

#include <algorithm>

namespace engine {

namespace {
struct Graph {
    std::vector<TrackPiece*> pieces;
    std::vector<RailTrain*> trains;
    unsigned generation = 0;
};
Graph& G() {
    // Built on the first call, so registration during static initialisation still finds the lists
    // constructed.
    static Graph g;
    return g;
}
} // namespace

const std::vector<TrackPiece*>& RailGraph::pieces() {
    return G().pieces;
}
const std::vector<RailTrain*>& RailGraph::trains() {
    return G().trains;
}
unsigned RailGraph::generation() {
    return G().generation;
}

void RailGraph::AddPiece(TrackPiece* p) {
    G().pieces.push_back(p);
    ++G().generation;
}
void RailGraph::RemovePiece(TrackPiece* p) {
    std::erase(G().pieces, p);
    ++G().generation;
}
void RailGraph::AddTrain(RailTrain* t) {
    G().trains.push_back(t);
    ++G().generation;
}
void RailGraph::RemoveTrain(RailTrain* t) {
    std::erase(G().trains, t);
    ++G().generation;
}
void RailGraph::Clear() {
    G().pieces.clear();
    G().trains.clear();
    ++G().generation;
}

// heading must point out of the piece being left. reversed is written only when a piece qualifies,
// so callers set it beforehand.
TrackPiece* RailGraph::Continuation(const TrackPiece* from, const Vector3& end,
                                    const Vector3& heading, bool& reversed) {
    const float tol2 = kJoinTolerance * kJoinTolerance;
    TrackPiece* best = nullptr;
    float bestDot = 0.0f; // turns of 90 degrees or more are not continuations
    for (TrackPiece* p : G().pieces) {
        if (p == from) continue;
        if (p->points.size() < 2) {
            p->WarnTooShort();
            continue;
        }
        const bool atStart = (p->startPoint() - end).sqrMagnitude() <= tol2;
        const bool atEnd = !atStart && (p->endPoint() - end).sqrMagnitude() <= tol2;
        if (!atStart && !atEnd) continue;
        // Direction of travel into the piece. With heading (0,0,1) and an end tangent of (0,0,-1),
        // dir is (0,0,1), d is 1 and reversed becomes true.
        const Vector3 dir = atStart ? p->TangentAt(0) : p->TangentAt(p->length()) * -1.0f;
        const float d = Vector3::Dot(dir, heading);
        if (d <= bestDot || !p->IsPassable()) continue;
        best = p;
        bestDot = d;
        reversed = atEnd;
    }
    return best;
}

TrackPiece* RailGraph::Nearest(const Vector3& world, float maxDistance, float& along) {
    TrackPiece* best = nullptr;
    float bestD2 = maxDistance * maxDistance;
    for (TrackPiece* p : G().pieces) {
        if (p->points.size() < 2) {
            p->WarnTooShort();
            continue;
        }
        if (!p->IsPassable()) continue;
        float d2;
        const float s = p->Project(world, d2);
        // A piece exactly at maxDistance still counts, and on a tie the later one wins.
        if (d2 <= bestD2) {
            bestD2 = d2;
            best = p;
            along = s;
        }
    }
    return best;
}

void RailGraph::StepTrains(float dt) {
    auto& trains = G().trains;
    // Index loop: a derail may change the body lists but not this one.
    for (size_t i = 0; i < trains.size(); ++i)
        trains[i]->Step(dt);
}

void RailGraph::PlacePending() {
    auto& trains = G().trains;
    for (size_t i = 0; i < trains.size(); ++i)
        trains[i]->EnsurePlaced();
}

} // namespace engine
