/*
 * Keeps one branch of a junction solid by switching colliders: the default branch on enable, then
 * the one matching the controller's turn flags while the engine is inside the volume.
 */
#include "levelrun/switching/TurnManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "levelrun/TrainController.h"
#include "levelrun/switching/TrackBranch.h"

using namespace engine;

void TurnManager::OnEnable() {
    if (!LeftTrack || !RightTrack)
        Log::Error("TurnManager on " + gameObject()->name + ": " +
                   (!LeftTrack ? "LeftTrack" : "RightTrack") +
                   " is not set; point it at the parent of that branch's colliders");
    SetBranch(DefaultLeft);
}

void TurnManager::SetBranch(bool left) {
    // Off comes before on, so a collider found under both branches ends enabled.
    TrackBranch::SetColliders((left ? RightTrack : LeftTrack).live(), false);
    TrackBranch::SetColliders((left ? LeftTrack : RightTrack).live(), true);
}

// Runs during the whole stay, so a turn chosen after entry still counts. With neither flag set the
// last branch stays; with both set, the right one is applied last and wins.
void TurnManager::OnTriggerStay(Collider& other) {
    if (!TrackBranch::IsEngine(other)) return;
    TrainController* tc = TrainController::instance.live();
    if (!tc) return;
    if (tc->LeftTurn) SetBranch(true);
    if (tc->RightTurn) {
        Log::Debug("TurnRight");
        SetBranch(false);
    }
}

ENGINE_REGISTER_TYPE(TurnManager, engine::Behaviour) {
    type.field("LeftTrack", &TurnManager::LeftTrack)
        .field("RightTrack", &TurnManager::RightTrack)
        .field("DefaultLeft", &TurnManager::DefaultLeft)
        .field("TargetisLeft", &TurnManager::TargetisLeft)
        .method("SetBranch", &TurnManager::SetBranch);
}
