#pragma once
// The engine test fixture: every test starts a fresh engine on a fresh data folder of its own
// (stored settings, game data and logs never leak between tests, nor between test runs going
// at once), with the log's console quiet so the report stays readable, and runs frames with
// Frame(n). The engine is shut down and the folder removed after each test.
//
//     class TrafficTest : public enginetest::EngineFixture {
//       protected:
//         void SetUp() override {
//             EngineFixture::SetUp();   // or StartEngine(cfg) for another screen or content
//             ... build the scene ...
//         }
//     };
//
// A fixture that overrides TearDown calls EngineFixture::TearDown() last.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace enginetest {

class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override { StartEngine(); }
    void TearDown() override { StopEngine(); }

    /// (Re)starts the engine with `cfg`; its data folder is always this test's own.
    void StartEngine(engine::EngineConfig cfg = {}) {
        cfg.dataDir = data_.str();
        engine::Log::SetConsoleEnabled(false);
        engine::Engine::Init(cfg);
    }
    void StopEngine() {
        engine::Engine::Shutdown();
        engine::Log::SetConsoleEnabled(true);
    }
    /// Runs `n` frames of `dt` seconds of real time each.
    static void Frame(int n = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Frame(dt);
    }
    /// This test's data folder (the engine's persistent data).
    const TempFolder& dataFolder() const { return data_; }

  private:
    TempFolder data_{"test"};
};

} // namespace enginetest
