/*
 * Drives a single train wheel body, setting its torque, mass and drag each physics step. OnEnable
 * looks up the controller and the Rigidbody, and FixedUpdate does nothing to a wheel whose body is
 * gone. Braking takes priority over throttle, and a custom AI wheel uses neither. The freeze
 * methods act on the same body when called from elsewhere.
 */
#include "levelrun/MoveTrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "levelrun/SceneLinks.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"
#include "persistence/ProgressKeys.h"

#include <algorithm>

void MoveTrain::ApplyLayerRules() {
    using engine::Physics;
    // True switches contact between two layers off, false switches it on. Layer 8 thus meets
    // itself but not layers 0 and 10. The rules belong to the physics world, so repeating them for
    // every wheel changes nothing.
    Physics::IgnoreLayerCollision(0, 8, true);
    Physics::IgnoreLayerCollision(8, 8, false);
    Physics::IgnoreLayerCollision(8, 10, true);
    Physics::IgnoreLayerCollision(0, 10, true);
    Physics::IgnoreLayerCollision(10, 10, false);
}

void MoveTrain::OnEnable() {
    // Overwrites `power` at every enabling, so a value set earlier is lost.
    power = 80;
    if (ProgressKeys::ReadSelTrain() <= 2) {
        power = 40;
        engine::Log::Debug("Power" + std::to_string(power));
    }
    if (!isCustomAI)
        if (engine::GameObject* gm = engine::GameObject::Find("GameManager"))
            Controller = engine::Ref<TrainController>(gm->GetComponent<TrainController>());
    rb = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    if (rb) {
        rb->maxAngularVelocity = 50;
        rb->angularDrag = 0.8f;
    } else {
        engine::Log::Error(gameObject()->path() + ": MoveTrain needs a Rigidbody on its object");
    }
    ApplyLayerRules();
    SceneLinks::SetStatic("vSliderRam", "TrainSpeedValue", 0);
}

void MoveTrain::FixedUpdate() {
    engine::Rigidbody* body = rb.live();
    if (!body) return;
    // Handled before the controller is looked at, because OnEnable does not look one up for these
    // wheels.
    if (isCustomAI) {
        TrainSpeed = 10;
        body->mass = 1.5f;
        body->drag = 1;
        body->AddRelativeTorque({10, 0, 0});
        return;
    }
    const TrainController* c = Controller.live();
    if (!c) return;
    if (c->Breaking) {
        TrainSpeed = 0;
        // Braking from the coasting drag of 4 takes about 4 seconds to reach the full 10.
        if (body->drag < 10) {
            body->mass = 10;
            // Rises 1.5 per second of game time and settles at 10 exactly.
            body->drag = std::min(10.0f, body->drag + 1.5f * engine::Time::deltaTime());
        }
        return;
    }
    TrainSpeed = c->Accel * static_cast<float>(power);
    body->mass = 0.8f;
    // Drag falls as throttle rises: 4 at zero, 2.2 at half, and none at exactly full throttle.
    body->drag = c->Accel == 1.0f ? 0.0f : 2.0f * (2.0f - 1.8f * c->Accel);
    const TrainSelfControll* s = Scont.get();
    // Without `Scont` the wheel gets no torque. At the speed limit only the torque stops; the drag
    // set above still acts.
    if (s && s->MaxSpeed > s->CurSpeed && CanDrive) body->AddRelativeTorque({TrainSpeed, 0, 0});
}

void MoveTrain::FreezTrain() {
    if (engine::Rigidbody* body = rb.live()) {
        body->setVelocity({});
        body->setAngularVelocity({});
        // Only rotation is locked, so the velocities are cleared first to stop the wheel from
        // sliding on.
        body->constraints = engine::RigidbodyConstraints::FreezeRotation;
    }
}

void MoveTrain::unFreezTrain() {
    if (engine::Rigidbody* body = rb.live()) body->constraints = engine::RigidbodyConstraints::None;
}

void MoveTrain::LimitedFreez() {
    if (engine::Rigidbody* body = rb.live()) {
        body->drag = 10;
        // Stays in force until OnEnable sets the angular drag back to 0.8.
        body->angularDrag = 10;
    }
}

ENGINE_REGISTER_TYPE(MoveTrain, engine::Behaviour) {
    type.field("TrainSpeed", &MoveTrain::TrainSpeed)
        .field("Controller", &MoveTrain::Controller)
        .field("Scont", &MoveTrain::Scont)
        .field("CanDrive", &MoveTrain::CanDrive)
        .field("power", &MoveTrain::power)
        .field("isCustomAI", &MoveTrain::isCustomAI)
        .field("rb", &MoveTrain::rb);
    type.method("FreezTrain", &MoveTrain::FreezTrain)
        .method("unFreezTrain", &MoveTrain::unFreezTrain)
        .method("LimitedFreez", &MoveTrain::LimitedFreez);
}
