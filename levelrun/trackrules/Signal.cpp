/*
 * Switches a signal between red and green and charges the engine for passing it at red. Stop and
 * Go write opposite states to the same four objects, so either may come first or be repeated. They
 * do no fining themselves: they only switch the object whose component reacts to the engine's
 * contact. A reference that is not live is skipped, so a signal may lack a lamp or a gate.
 */
#include "levelrun/trackrules/Signal.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "levelrun/TrainController.h"

using namespace engine;

namespace {
void SetActive(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.live()) g->SetActive(on);
}

/// Turns a barrier about its own z axis (in its parent's frame) to `z` degrees over 5 s.
void TurnGate(const Ref<GameObject>& gate, float z) {
    if (GameObject* g = gate.live())
        Tween::RotateTo(g, {0, 0, z}, 5.0f, {.delay = 0.0f, .isLocal = true, .axes = TweenAxes::Z});
}
} // namespace

void Signal::OnEnable() {
    // Later enables leave the lamps alone, so a signal re-enabled while red keeps its red lamp.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    SetActive(RedLight, false);
}

void Signal::Stop() {
    SetActive(RedLight, true);
    SetActive(GreenLight, false);
    SetActive(FineTrigger, true);
    TurnGate(Gate, 0.0f);
}

void Signal::Go() {
    SetActive(RedLight, false);
    SetActive(GreenLight, true);
    SetActive(FineTrigger, false);
    TurnGate(Gate, 90.0f);
}

void FineTrigger::OnTriggerEnter(Collider& other) {
    // The flag covers contacts that arrive before the deferred removal; without it, two in one
    // frame would cost 200 XP.
    if (fired_ || !other.gameObject() || other.gameObject()->name != "EngineCollider") return;
    fired_ = true;
    Log::Info("SignalCrossed");
    if (TrainController* tc = TrainController::instance.live()) {
        tc->ShowMsg("Signal Crossed \"-100XP", true);
        tc->updateXP(-100);
    }
    // The object stays: a later red aspect activates it again, but it no longer fines.
    Destroy(this);
}

ENGINE_REGISTER_TYPE(Signal, engine::Behaviour) {
    type.field("RedLight", &Signal::RedLight)
        .field("GreenLight", &Signal::GreenLight)
        .field("FineTrigger", &Signal::FineTrigger)
        .field("Gate", &Signal::Gate)
        .method("Stop", &Signal::Stop)
        .method("Go", &Signal::Go);
}

ENGINE_REGISTER_TYPE(FineTrigger, engine::Behaviour) {}
