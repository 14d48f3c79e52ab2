#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

using namespace engine;
