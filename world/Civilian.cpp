/*
 * Start looks the animator up once and hands it the pose number; an object without an animator is
 * left as it is.
 */
#include "world/Civilian.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

void Civilian::Start() {
    Anim = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (engine::Animator* a = Anim.live()) a->SetInteger("CurAnim", initAnim);
}

ENGINE_REGISTER_TYPE(Civilian, engine::Behaviour) {
    type.field("Anim", &Civilian::Anim).field("initAnim", &Civilian::initAnim);
}
