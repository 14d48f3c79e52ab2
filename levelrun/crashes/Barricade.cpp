#include "levelrun/crashes/Barricade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision.h"
#include "levelrun/SceneLinks.h"
#include "levelrun/TrainController.h"
#include "levelrun/crashes/CrashEffects.h"

using namespace engine;

void Barricade::OnCollisionEnter(const Collision& c) {
    if (!c.gameObject || c.gameObject->name != "EngineCollider") return;
    TrainController* tc = TrainController::instance.live();
    if (!tc || tc->State == Gamestate::LevelFailed) return;
    tc->State = Gamestate::LevelFailed;
    tc->failTyepe = FailType::Crashed;
    Log::Info("Crashed" + c.gameObject->name);
    CrashEffects::CallCamManager(*tc, "BarricadeAction", Value(Ref<Transform>(transform())));
    CrashEffects::PlayCrashSound();
    Invoke("LoadLevelFail", 1.0f);
}

void Barricade::LoadLevelFail() {
    // A restart from a save point during the slow motion has put the level back to Active:
    // the crash is behind the player, so the failure screen no longer follows.
    TrainController* tc = TrainController::instance.live();
    if (tc && tc->State == Gamestate::LevelFailed) tc->Crashed();
}

ENGINE_REGISTER_TYPE(Barricade, engine::Behaviour) {
    type.method("LoadLevelFail", &Barricade::LoadLevelFail);
}
