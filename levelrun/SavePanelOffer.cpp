/*
 * Watches the level controller each frame and opens a panel once per crash, with `offered_` as the
 * latch between frames.
 */
#include "levelrun/SavePanelOffer.h"

#include "engine/core/TypeRegistry.h"
#include "levelrun/TrainController.h"

void SavePanelOffer::Update() {
    TrainController* tc = TrainController::instance.live();
    if (!tc) return;
    const bool crashed = tc->State == Gamestate::LevelFailed && tc->failTyepe == FailType::Crashed;
    if (!crashed) {
        offered_ = false; // a restart ended the crash; the next one is offered again
        return;
    }
    // With no save point the latch stays open, so one set later in the same crash still brings the
    // panel.
    if (offered_ || !tc->SavePoint) return;
    engine::GameObject* panel = Panel ? Panel.live() : tc->SavePannel.live();
    if (panel) panel->SetActive(true);
    offered_ = true;
}

ENGINE_REGISTER_TYPE(SavePanelOffer, engine::Behaviour) {
    type.field("Panel", &SavePanelOffer::Panel);
}
