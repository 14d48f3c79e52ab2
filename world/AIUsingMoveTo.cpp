/*
 * Steps the object towards its target's current position on each update.
 */
#include "world/AIUsingMoveTo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;

void AIUsingMoveTo::Update() {
    Transform* target = Target.live();
    if (!target) return;
    // The step is speed times the frame time: at 20 units per second a 0.02 s frame moves it by up
    // to 0.4.
    transform()->setPosition(Vector3::MoveTowards(transform()->position(), target->position(),
                                                  speed * Time::deltaTime()));
}

ENGINE_REGISTER_TYPE(AIUsingMoveTo, engine::Behaviour) {
    type.field("Target", &AIUsingMoveTo::Target)
        .field("speed", &AIUsingMoveTo::speed)
        .field("from", &AIUsingMoveTo::from)
        .field("to", &AIUsingMoveTo::to)
        .field("loop", &AIUsingMoveTo::loop);
}
