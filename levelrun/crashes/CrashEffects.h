#pragma once
// What every crash does besides failing the level: the crash sound of the sound manager and
// a crash camera of the train's camera manager. Both are reached by name, so a level without
// a sound manager or camera manager still fails cleanly.
#include "engine/core/Value.h"

#include <string_view>

class TrainController;

/// Crash sound and crash camera calls shared by the vehicle-hit and barricade handlers.
class CrashEffects {
  public:
    /// Sound effect 2 (the crash) of the sound manager; skipped when there is none.
    static void PlayCrashSound();
    /// Calls `method(arg)` on the camera manager of the controller's train (`CManager`), or on
    /// the camera manager singleton when the controller holds none; skipped when neither exists.
    static void CallCamManager(TrainController& tc, std::string_view method,
                               const engine::Value& arg);
};
