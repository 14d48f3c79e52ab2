#include "levelrun/trackrules/CheckCollisions.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "levelrun/TrainController.h"
#include "levelrun/crashes/CrashEffects.h"

using namespace engine;

namespace {
/// The crossing's main trigger, while it is still armed. A switched-off trigger still sends
/// the exit of its last contact (and a body with several colliders reports each), so
/// "armed" is the object's active state.
GameObject* ArmedHornZone(const Collider& other) {
    GameObject* g = other.gameObject();
    return g && g->name == "HornZoneMain" && g->activeInHierarchy() ? g : nullptr;
}
} // namespace

void CheckCollisions::OnTriggerStay(Collider& other) {
    GameObject* zone = ArmedHornZone(other);
    if (!zone) return;
    TrainController* tc = TrainController::instance.live();
    if (!tc || !tc->soundingHorn) return;
    tc->ShowMsg("+250XP", false);
    tc->updateXP(250);
    zone->SetActive(false);
}

void CheckCollisions::OnTriggerExit(Collider& other) {
    GameObject* zone = ArmedHornZone(other);
    if (!zone) return;
    if (TrainController* tc = TrainController::instance.live()) {
        tc->ShowMsg("-100XP", true);
        tc->updateXP(-100);
    }
    zone->SetActive(false);
}

namespace {
/// The vehicle a contact belongs to: the other body's object when that carries the tag (a
/// vehicle's colliders often sit on its children), else the collider's own object; null when
/// neither is tagged "AIBody" or "DummyAI".
GameObject* HitVehicle(const Collision& c, bool& aiTrain) {
    GameObject* bodyObject = c.rigidbody ? c.rigidbody->gameObject() : nullptr;
    for (GameObject* g : {bodyObject, c.gameObject}) {
        if (!g) continue;
        aiTrain = g->CompareTag("AIBody");
        if (aiTrain || g->CompareTag("DummyAI")) return g;
    }
    return nullptr;
}
} // namespace

void CheckCollisions::OnCollisionEnter(const Collision& c) {
    bool aiTrain = false;
    GameObject* other = HitVehicle(c, aiTrain);
    if (!other) return;
    TrainController* tc = TrainController::instance.live();
    // Several colliders of the body may touch the same vehicle (or two vehicles) in one step:
    // the first contact fails the level, the state turns the others away.
    if (!tc || tc->State == Gamestate::LevelFailed) return;
    CrashEffects::PlayCrashSound();
    tc->State = Gamestate::LevelFailed;
    tc->failTyepe = FailType::Crashed;
    Rigidbody* body = other->GetComponent<Rigidbody>();
    // A pinned dummy is released; the physics throws it off the train at once.
    if (!aiTrain && body) body->constraints = RigidbodyConstraints::None;
    Invoke("fail", 1.0f);
    const Vector3 point =
        c.contactCount() > 0 ? c.GetContact(0).point : other->transform()->position();
    CrashEffects::CallCamManager(*tc, "LevelFailAction", Value(point));
    // A body that has one keeps it; adding one sets the object loose under the impact.
    if (!body) other->AddComponent<Rigidbody>();
}

void CheckCollisions::fail() {
    // Skipped when a restart from a save point has made the level Active again.
    TrainController* tc = TrainController::instance.live();
    if (tc && tc->State == Gamestate::LevelFailed) tc->Crashed();
}

ENGINE_REGISTER_TYPE(CheckCollisions, engine::Behaviour) {
    type.field("TrainEngine", &CheckCollisions::TrainEngine)
        .field("TrainBogies", &CheckCollisions::TrainBogies)
        .field("MappedSpeed", &CheckCollisions::MappedSpeed)
        .field("ActualSpeed", &CheckCollisions::ActualSpeed)
        .field("MaxSpeed", &CheckCollisions::MaxSpeed)
        .method("fail", &CheckCollisions::fail);
}
