/*
 * Each frame takes one step towards `Target`, faces it, and then decides whether to swap it for
 * the other end point. The walk stands still while either point is missing.
 */
#include "world/Patrol.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;

void Patrol::Start() {
    if (Transform* p2 = Pos2.live())
        Target = p2->position();
    else
        Log::Warning(gameObject()->path() + ": Patrol needs Pos1 and Pos2 to walk between");
    if (splDelay > 0) Invoke("PlaySpecialAnim", 0.5f);
}

void Patrol::Update() {
    Transform* p1 = Pos1.live();
    Transform* p2 = Pos2.live();
    if (!p1 || !p2) return;
    Transform* t = transform();
    const Vector3 here = Vector3::MoveTowards(t->position(), Target, Speed * Time::deltaTime());
    t->setPosition(here);
    // On the target itself there is no direction left to face.
    if ((Target - here).magnitude() > 1e-4f) t->LookAt(Target);
    // With points at 0 and 20 it turns just past 17, then just below 3. The points must lie more
    // than 6 units apart, or the new target is at once within 3 as well.
    if ((Target - here).magnitude() < 3.0f)
        Target = Target == p1->position() ? p2->position() : p1->position();
}

void Patrol::PlaySpecialAnim() {
    Animator* anim = GetComponent<Animator>();
    if (!anim) anim = gameObject()->GetComponentInChildren<Animator>();
    if (!anim) return;
    // The state number is set before the trigger so that the transition finds it in place.
    anim->SetInteger("CurAnim", splDelay);
    anim->SetTrigger("Transit");
}

ENGINE_REGISTER_TYPE(Patrol, engine::Behaviour) {
    type.field("Target", &Patrol::Target)
        .field("Pos1", &Patrol::Pos1)
        .field("Pos2", &Patrol::Pos2)
        .field("Speed", &Patrol::Speed)
        .field("splDelay", &Patrol::splDelay)
        .method("PlaySpecialAnim", &Patrol::PlaySpecialAnim);
}
