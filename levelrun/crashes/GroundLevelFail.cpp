#include "levelrun/crashes/GroundLevelFail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"

using namespace engine;

namespace {
// The ground may be a collider of its own or one below a body that carries the tag.
bool IsGround(GameObject* colliderObject, Rigidbody* body) {
    return (colliderObject && colliderObject->CompareTag("Ground")) ||
           (body && body->gameObject()->CompareTag("Ground"));
}
} // namespace

void GroundLevelFail::OnCollisionEnter(const Collision& c) {
    // One report per contact, however many points it has: every point would only repeat the
    // same store and the same scene request.
    if (c.contactCount() == 0 || !IsGround(c.gameObject, c.rigidbody)) return;
    Log::Info("LevelFail");
    Fail();
}

void GroundLevelFail::OnTriggerEnter(Collider& other) {
    if (IsGround(other.gameObject(), other.attachedRigidbody())) Fail();
}

void GroundLevelFail::Fail() {
    Prefs::SetInt("LevelFailCondition", 2);
    SceneManager::LoadScene("levelFailed");
}

ENGINE_REGISTER_TYPE(GroundLevelFail, engine::Behaviour) {}
