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
/// The camera through which a press reaches the cab's controls: `cab` (the cab camera) in the
/// driver's seat, the camera that renders the screen in the cab view (cabinView), where the
/// same controls are on screen; null in the views that do not show the cab.
engine::Camera* CabPressCamera(const engine::Camera* cab, const TrainController* tc);
/// The first collider that the ray from `cam` through the primary pointer meets belongs to an
/// object named `name` (false without a camera or a hit).
bool PointerHits(const engine::Camera* cam, const std::string& name);
} // namespace ControlLinks
