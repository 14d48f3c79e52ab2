#pragma once
// Platform stop zones: the zone itself (ParkingSpot), its front and back triggers
// (ParkTriggers, or the train-side CollisionManager) and the station approach zone
// (StationTrigger) that forces the cab view while the train is near.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

enum class ParkType { Front = 0, Back = 1 };

class ParkingSpot : public engine::Behaviour {
public:
    int SpotIndex = 0;
    bool FrontActive = false;
    bool BackActive = false;
    bool isWrongStation = false;
    engine::Ref<engine::GameObject> Chars;
    std::vector<engine::Ref<engine::GameObject>> AllTrainMasks;

    /// The halt test: the engine inside the front trigger below 10 speed units arrives.
    void Update() override;
};

class ParkTriggers : public engine::Behaviour {
public:
    ParkType Type = ParkType::Front;
    engine::Ref<ParkingSpot> Spot;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void SetFlag(bool on);
};

/// On the train: reports entering the triggers named "FrontTrigger" and "BackTrigger" to the
/// ParkingSpot on the trigger's parent.
class CollisionManager : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

class StationTrigger : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
