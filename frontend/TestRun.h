#pragma once
// The garage's test run: the scene "TestRun", a loop of track on which the selected train
// (`SelTrain`) runs by itself while the chase-camera rig (`CamFollow`) follows it. `Open()` (the
// garage's test-run button) loads the scene; in it, the back button (a screen texture, like
// the rig's camera button) or the back key returns to the garage.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class ScreenTexture;
}

/// Test run scene logic (see file comment).
class TestRun : public engine::Behaviour {
  public:
    /// The object whose MeshRenderer shows the running train's engine (empty in the garage).
    engine::Ref<engine::GameObject> Model;
    /// The back button; empty in the garage.
    engine::Ref<engine::ScreenTexture> BackButton;

    void Start() override;
    void Update() override;
    /// Loads "TestRun" (garage button).
    void Open();
    /// Loads "TrainSelection".
    void Back();
};
