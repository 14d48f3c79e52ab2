#pragma once
// The front or back trigger volume of a platform stop zone: while the collider of the object
// named "EngineCollider" is inside, it holds `Spot`'s FrontActive (or BackActive) true. Every
// other body is ignored.
#include "engine/core/Component.h"
#include "levelrun/stations/ParkType.h"
#include "levelrun/stations/ParkingSpot.h"

class ParkTriggers : public engine::Behaviour {
  public:
    ParkType Type = ParkType::Front;
    engine::Ref<ParkingSpot> Spot; ///< the stop zone it reports to

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    void SetFlag(bool on);
};
