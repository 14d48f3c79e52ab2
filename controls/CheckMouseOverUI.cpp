/*
 * Turns pointer events on a control into one static flag shared by every instance, so the latest
 * event decides its value, whichever control sent it.
 */
#include "controls/CheckMouseOverUI.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "levelrun/TrainController.h"

using engine::Log;

void CheckMouseOverUI::OnPointerEnter(int) {
    TrainController::mouseOverUI = true;
    Log::Debug("UiEnter");
}

void CheckMouseOverUI::OnPointerExit(int) {
    TrainController::mouseOverUI = false;
    Log::Debug("UiExit");
}

void CheckMouseOverUI::OnPointerUp(int, engine::Vector2) {
    TrainController::mouseOverUI = false;
    Log::Debug("UiUp");
}

ENGINE_REGISTER_TYPE(CheckMouseOverUI, engine::Behaviour) {}
