#pragma once
// Lookups shared by the driver controls: the level controller of the object "GameManager",
// the cab camera (tagged "DriverCam") and the press test against a cab control's collider.
#include "engine/core/Camera.h"

#include <string>

class TrainController;

namespace ControlLinks {
/// The TrainController on the object named "GameManager", or null.
TrainController* GameManagerController();
/// The camera of the object tagged "DriverCam", or null.
engine::Camera* DriverCamera();
/// The first collider that the ray from `cam` through the primary pointer meets belongs to an
/// object named `name` (false without a camera or a hit).
bool PointerHits(const engine::Camera* cam, const std::string& name);
} // namespace ControlLinks
