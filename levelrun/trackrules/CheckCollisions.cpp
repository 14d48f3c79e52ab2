#include "levelrun/trackrules/CheckCollisions.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "levelrun/TrainController.h"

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

ENGINE_REGISTER_TYPE(CheckCollisions, engine::Behaviour) {
    type.field("TrainEngine", &CheckCollisions::TrainEngine)
        .field("TrainBogies", &CheckCollisions::TrainBogies)
        .field("MappedSpeed", &CheckCollisions::MappedSpeed)
        .field("ActualSpeed", &CheckCollisions::ActualSpeed)
        .field("MaxSpeed", &CheckCollisions::MaxSpeed);
}
