/*
 * Update slides the object only while one stored number reads 0, and Start stores that 0, so
 * movement begins at once and lasts until something stores another value. The setting is shared: a
 * nonzero value halts every such mover, and one that starts later releases them all.
 */
#include "world/MoveAiTrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"

using namespace engine;

void MoveAiTrain::Start() {
    Prefs::SetInt("CanMoveAiTrain", 0);
    // The same rules the player's wheels set: default ignores 8 and 10, 8 and 10 collide only
    // with themselves.
    Physics::IgnoreLayerCollision(0, 8, true);
    Physics::IgnoreLayerCollision(8, 8, false);
    Physics::IgnoreLayerCollision(8, 10, true);
    Physics::IgnoreLayerCollision(0, 10, true);
    Physics::IgnoreLayerCollision(10, 10, false);
}

void MoveAiTrain::Update() {
    if (Prefs::GetInt("CanMoveAiTrain") != 0) return;
    const float step = Time::deltaTime() * Speed;
    Transform* t = transform();
    // The position is read afresh on each call, so the moves add up. At Speed 10 a 0.02 s frame
    // gives 0.2 units per set axis; opposite flags cancel out.
    const auto move = [&](bool on, const Vector3& axis) {
        if (!on) return;
        const Vector3 here = t->position();
        t->setPosition(Vector3::MoveTowards(here, here + axis * 2.5f, step));
    };
    move(MovingZMinus, Vector3(0, 0, -1));
    move(MovingZPlus, Vector3(0, 0, 1));
    move(MovingXPlus, Vector3(1, 0, 0));
    move(MovingXMinus, Vector3(-1, 0, 0));
}

ENGINE_REGISTER_TYPE(MoveAiTrain, engine::Behaviour) {
    type.field("MovingXPlus", &MoveAiTrain::MovingXPlus)
        .field("MovingXMinus", &MoveAiTrain::MovingXMinus)
        .field("MovingZPlus", &MoveAiTrain::MovingZPlus)
        .field("MovingZMinus", &MoveAiTrain::MovingZMinus)
        .field("Speed", &MoveAiTrain::Speed);
}
