#pragma once
// A platform stop zone. Each frame while it is active it runs the halt test: with the engine
// inside its front trigger (`FrontActive`) and the train's speed below 10 speed units, it
// reports the arrival to the level controller and hides its waiting crowd — or, on a wrong
// station, fails the level. The controller deactivates the zone on arrival, so it reports once.
// Nothing happens while the level has failed. The flags are set by ParkTriggers (or by the
// train's CollisionManager).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

class ParkingSpot final : public engine::Behaviour {
  public:
    int SpotIndex = 0;                     ///< number of the stop (not read by behaviour)
    bool FrontActive = false;              ///< the engine is inside the front trigger
    bool BackActive = false;               ///< the engine is inside the back trigger (not read)
    bool isWrongStation = false;           ///< halting here fails the level
    engine::Ref<engine::GameObject> Chars; ///< the waiting crowd on the platform
    std::vector<engine::Ref<engine::GameObject>> AllTrainMasks; ///< not read by behaviour

    void Update() override;
};
