/*
 * Holds a wheel's body frozen until it may run, then adds torque on each update. Awake sets the
 * velocity cap and the freeze, and StartTrain lifts the freeze and sets the CanMove flag that
 * Update checks.
 */
#include "world/AiTrainMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;

void AiTrainMove::Awake() {
    rb = Ref<Rigidbody>(GetComponent<Rigidbody>());
    if (!rb) {
        Log::Warning(gameObject()->path() + ": AiTrainMove needs a Rigidbody on its object");
        return;
    }
    rb->maxAngularVelocity = 100.0f;
    if (!CanMove) rb->constraints = RigidbodyConstraints::FreezeAll;
}

void AiTrainMove::Update() {
    if (!CanMove) return;
    if (Rigidbody* body = rb.live())
        body->AddRelativeTorque(Vector3(static_cast<float>(SpeedOfTrain), 0, 0), ForceMode::Force);
}

void AiTrainMove::StartTrain() {
    // Covers a call made while rb is still empty, for instance before Awake has run.
    if (!rb) rb = Ref<Rigidbody>(GetComponent<Rigidbody>());
    if (Rigidbody* body = rb.live()) body->constraints = RigidbodyConstraints::None;
    CanMove = true;
}

ENGINE_REGISTER_TYPE(AiTrainMove, engine::Behaviour) {
    type.field("CanMove", &AiTrainMove::CanMove)
        .field("SpeedOfTrain", &AiTrainMove::SpeedOfTrain)
        .field("rb", &AiTrainMove::rb)
        .method("StartTrain", &AiTrainMove::StartTrain);
}
