#pragma once
// Level content for long levels with save points: when the train crashes after passing a save
// point, the save-point panel ("Start from the last save point?") opens over the crash camera,
// so the player can restart from there (`TrainController.StartFromSavePoint`) before the
// failure screen follows. It sits on the "GameManager" of the levels that have save points.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// Opens the save-point panel after a crash (see file comment).
class SavePanelOffer : public engine::Behaviour {
  public:
    /// The panel; empty: the level controller's `SavePannel`.
    engine::Ref<engine::GameObject> Panel;

    void Update() override;

  private:
    bool offered_ = false; // for the crash in progress
};
