#pragma once
// The player train body's handler for level crossings: inside a crossing's main trigger
// ("HornZoneMain") a held horn earns +250 XP once; leaving the trigger without it costs
// −100 XP. Either way the trigger switches itself off, so a crossing judges once.
//
// It acts on every trigger of that name its body meets, so it belongs on the player train
// only. Vehicle hits (collision contacts with AI trains and dummy vehicles) are the crash
// rules' side of this component and go in its collision handler.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

/// Crossing judge on the player train body (and, with the crash rules, the vehicle-hit
/// handler). The fields below are designer-set and read by no behaviour here.
class CheckCollisions : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> TrainEngine;
    std::vector<engine::Ref<engine::GameObject>> TrainBogies;
    float MappedSpeed = 0; ///< speed units
    float ActualSpeed = 0; ///< metres per second
    float MaxSpeed = 30;   ///< speed units

    /// Every physics step inside "HornZoneMain": horn held → "+250XP", +250, trigger off.
    void OnTriggerStay(engine::Collider& other) override;
    /// Leaving "HornZoneMain" while it is still armed → "-100XP" (red), −100, trigger off.
    void OnTriggerExit(engine::Collider& other) override;
};
