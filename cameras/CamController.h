#pragma once
// Empty base of the camera controllers (the chase view's orbit camera, the driver view).
#include "engine/core/Component.h"

class CamController : public engine::Behaviour {};
