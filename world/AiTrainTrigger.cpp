/*
 * Starts, removes and hands over AI trains as named colliders enter the volume. The collider's
 * name and the volume's type must both match: EngineCollider acts only on an Activator, AIFront on
 * a Destroyer and AIBack on a CrossTrigger. Other pairs do nothing.
 */
#include "world/AiTrainTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace {
void SetColliders(GameObject* root, bool on) {
    for (Collider* c : root->GetComponentsInChildren<Collider>(true))
        c->setEnabled(on);
}

// A signal that is inactive in the hierarchy is sent nothing, and the message is not kept for
// later.
void TellSignal(const Ref<GameObject>& signal, const char* message) {
    if (GameObject* s = signal.live(); s && s->activeInHierarchy()) s->SendMessage(message);
}
} // namespace

void AiTrainTrigger::OnTriggerEnter(Collider& other) {
    GameObject* who = other.gameObject();
    if (!who) return;
    const std::string& name = who->name;
    if (name == "EngineCollider") {
        if (type != TriggerType::Activator) return;
        if (GameObject* train = Train.live()) {
            train->SetActive(true);
            train->BroadcastMessage("StartTrain");
        }
        TellSignal(Signal, "Stop");
    } else if (name == "AIFront") {
        if (type != TriggerType::Destroyer) return;
        if (GameObject* train = Train.live()) Destroy(train);
    } else if (name == "AIBack") {
        if (type != TriggerType::CrossTrigger) return;
        Log::Info("Crossed");
        TellSignal(Signal, "Go");
        if (GameObject* second = SecAITrain.live()) second->BroadcastMessage("StartTrain");
        // Entry 0 is the track whose colliders go on, entry 1 the one whose colliders go off. With
        // fewer than two entries neither changes.
        if (ExtraTracks.size() >= 2) {
            if (GameObject* on = ExtraTracks[0].live()) SetColliders(on, true);
            if (GameObject* off = ExtraTracks[1].live()) SetColliders(off, false);
        }
    }
}

ENGINE_REGISTER_TYPE(AiTrainTrigger, engine::Behaviour) {
    type.field("Train", &AiTrainTrigger::Train)
        .field("Signal", &AiTrainTrigger::Signal)
        .field("type", &AiTrainTrigger::type)
        .field("SecAITrain", &AiTrainTrigger::SecAITrain)
        .field("ExtraTracks", &AiTrainTrigger::ExtraTracks);
}
