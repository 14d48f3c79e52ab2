#include "app/autopilot/DrivePlan.h"

#include <gtest/gtest.h>
