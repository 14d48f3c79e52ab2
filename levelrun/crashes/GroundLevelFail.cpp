#include "levelrun/crashes/GroundLevelFail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/prefs/Prefs.h"

using namespace engine;

void GroundLevelFail::OnCollisionEnter(const Collision& c) {
    // One report per contact, however many points it has: every point would only repeat the
    // same store and the same scene request.
    if (c.contactCount() == 0 || !c.gameObject || !c.gameObject->CompareTag("Ground")) return;
    Log::Info("LevelFail");
    Fail();
}

void GroundLevelFail::OnTriggerEnter(Collider& other) {
    GameObject* g = other.gameObject();
    if (g && g->CompareTag("Ground")) Fail();
}

void GroundLevelFail::Fail() {
    Prefs::SetInt("LevelFailCondition", 2);
    SceneManager::LoadScene("levelFailed");
}

ENGINE_REGISTER_TYPE(GroundLevelFail, engine::Behaviour) {}
