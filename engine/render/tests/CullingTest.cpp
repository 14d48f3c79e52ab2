#include "engine/render/Bounds.h"

#include <gtest/gtest.h>

using namespace engine;
