#include "levelrun/trackrules/EngineCollision.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "levelrun/TrainController.h"
#include "levelrun/trackrules/SpeedZone.h"

using namespace engine;

void EngineCollision::OnEnable() {
    Cont = TrainController::instance;
}

void EngineCollision::OnTriggerEnter(Collider& other) {
    GameObject* zone = other.gameObject();
    // A trigger switched off earlier in this step (another collider of the same body touched
    // it first) has already been counted.
    if (!zone || !zone->activeInHierarchy()) return;
    const bool speedZone = zone->CompareTag("SpeedZone");
    if (!speedZone && !zone->CompareTag("XPTrigger")) return;
    if (!Cont) Cont = TrainController::instance;
    TrainController* tc = Cont.live();
    if (!tc) return;

    if (speedZone) {
        SpeedZone* sz = zone->GetComponentInParent<SpeedZone>();
        if (!sz) {
            Log::Warning("Trigger '" + zone->name +
                         "' is tagged SpeedZone but has no SpeedZone component; add one with "
                         "its Limit");
            return;
        }
        tc->updateSpeedLimit(sz->Limit);
        // The sign stays where it stands, beside the zone rather than below it (and in the
        // zone's scene), so switching the zone off leaves it visible.
        if (GameObject* board = sz->Board.live())
            if (board->transform()->IsChildOf(sz->transform()))
                board->transform()->SetParent(sz->transform()->parent(), true);
        sz->gameObject()->SetActive(false);
        return;
    }
    if (tc->Speed > tc->curSpeedLimit + 1)
        tc->updateXP(-8);
    else
        tc->updateXP(tc->CurLevel <= 10 ? 5 : 10);
    zone->SetActive(false);
}

ENGINE_REGISTER_TYPE(EngineCollision, engine::Behaviour) {
    type.field("Cont", &EngineCollision::Cont);
}
