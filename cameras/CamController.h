#pragma once
// Empty base of the camera controllers that a chase-camera switch turns on and off.
#include "engine/core/Component.h"

class CamController : public engine::Behaviour {};
