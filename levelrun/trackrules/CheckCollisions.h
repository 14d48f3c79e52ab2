#pragma once
// The player train body's handler for level crossings: inside a crossing's main trigger
// ("HornZoneMain") a held horn earns +250 XP once; leaving the trigger without it costs
// −100 XP. Either way the trigger switches itself off, so a crossing judges once.
//
// It also fails the level when the body runs into another vehicle (a body tagged "AIBody" or
// "DummyAI"): crash sound, the camera manager's crash camera at the first contact point (time
// scale 0.5), the other object set loose with a rigid body of its own, State = LevelFailed,
// failTyepe = Crashed and "fail" 1 s of game time later. Once the level has failed, further
// hits are ignored; contacts with other objects are left to the physics.
//
// It acts on every trigger of that name and every vehicle its body meets, so it belongs on
// the player train only.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

/// Crossing judge and vehicle-hit handler on the player train body. The fields below are
/// designer-set and read by no behaviour here.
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
    /// A hit on an "AIBody" or "DummyAI" object while the level has not failed: the crash.
    void OnCollisionEnter(const engine::Collision& c) override;
    /// Delayed call 1 s after a hit: the level controller's Crashed() (loads "LevelFail").
    void fail();
};
