#pragma once
// Marks a wrong station in level content; no behaviour (the platform stop zone's
// `isWrongStation` flag is what fails the level).
#include "engine/core/Component.h"

/// Marker component for wrong-station content.
class WrongStation : public engine::Behaviour {};
