/*
 * Turns an entry of the engine collider into one prompt, chosen by Type. Most kinds are a call on
 * the level controller and do nothing when it is gone. The two combo kinds bypass the controller
 * and wake a scene object instead, whose StartHelp does the rest.
 */
#include "levelrun/prompts/HelpEnabler.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "levelrun/TrainController.h"

using namespace engine;

namespace {
void StartCombo(const Ref<GameObject>& obj) {
    GameObject* go = obj.live();
    if (!go) return;
    // Activation comes before the message, so StartHelp runs on an object already switched on.
    go->SetActive(true);
    go->SendMessage("StartHelp");
}
} // namespace

void HelpEnabler::OnTriggerEnter(Collider& other) {
    if (!other.gameObject() || other.gameObject()->name != "EngineCollider") return;
    // May be null here; each controller case checks it separately, because the combo cases work
    // without it.
    TrainController* tc = TrainController::instance.live();
    switch (Type) {
    case HelpType::Swipe:
        if (tc) tc->ShowSwipeHelp();
        break;
    case HelpType::Brake:
    case HelpType::Camera: // the camera kind opens the brake prompt too
        if (tc) tc->ShowBrakeHelp();
        break;
    case HelpType::turn:
        if (tc) tc->ShowTurnHelp();
        break;
    case HelpType::combo1:
        StartCombo(ComboObj1);
        break;
    case HelpType::combo2:
        StartCombo(ComboObj2);
        break;
    case HelpType::HornXP:
        if (tc) tc->HornXPHelp();
        break;
    case HelpType::Signal:
        if (tc) tc->SignalHelp();
        break;
    }
}

ENGINE_REGISTER_TYPE(HelpEnabler, engine::Behaviour) {
    type.field("Type", &HelpEnabler::Type)
        .field("ComboObj1", &HelpEnabler::ComboObj1)
        .field("ComboObj2", &HelpEnabler::ComboObj2);
}
