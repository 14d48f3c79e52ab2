// Every test executable ends with the engine shut down.
//
// Tests start the engine with Engine::Init (each Init first shuts the previous run down), but
// the last test of an executable leaves its scenes standing. Game objects and their
// components hold each other (see engine/core/Object.h) until the engine destroys them, so
// without this the leak checker of the sanitizer build reports every object of that last
// scene. The game itself shuts down at the end of main.
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace {

class EngineTearDown : public ::testing::Environment {
  public:
    void TearDown() override {
        if (engine::Engine::initialized()) engine::Engine::Shutdown();
    }
};

// gtest owns the environment; it runs TearDown after the last test, before static destruction.
[[maybe_unused]] ::testing::Environment* const gEngineTearDown =
    ::testing::AddGlobalTestEnvironment(new EngineTearDown);

} // namespace
