/*
 * Gathers forces for a body and hands its other requests to whoever holds the state. Force and
 * torque calls only add to pending sums that the physics step reads later. Velocity, sleep and
 * lifecycle calls go to PhysicsWorld with the body as the argument, while position and rotation
 * live in the transform. Relative and off-centre forces are reduced to AddForce and AddTorque, so
 * world-axis sums are the only form kept.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/RailTrain.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

namespace {
// Packs the mode into an index for the four-entry pending arrays. The enum value cannot serve as
// the index: Acceleration is 5, past the end, and goes to slot 3. A value outside the enum ends in
// slot 0 and counts as Force.
int Slot(ForceMode m) {
    switch (m) {
    case ForceMode::Force:
        return 0;
    case ForceMode::Impulse:
        return 1;
    case ForceMode::VelocityChange:
        return 2;
    case ForceMode::Acceleration:
        return 3;
    }
    return 0;
}
} // namespace

Rigidbody::~Rigidbody() = default;

Vector3 Rigidbody::velocity() const {
    return detail::PhysicsWorld::Velocity(this);
}
void Rigidbody::setVelocity(const Vector3& v) {
    detail::PhysicsWorld::SetVelocity(this, v);
}
Vector3 Rigidbody::angularVelocity() const {
    return detail::PhysicsWorld::AngularVelocity(this);
}
void Rigidbody::setAngularVelocity(const Vector3& w) {
    detail::PhysicsWorld::SetAngularVelocity(this, w);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    pendingForce[Slot(mode)] += force;
}
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Converted with the rotation at the time of the call; turning the body afterwards does not
    // redirect a force already added.
    AddForce(transform()->TransformDirection(force), mode);
}
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    pendingTorque[Slot(mode)] += torque;
}
void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(transform()->TransformDirection(torque), mode);
}
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& at, ForceMode mode) {
    AddForce(force, mode);
    // Torque is arm cross force, the arm running from the transform's position. A force of (0, 0,
    // 10) applied 2 m along +X gives (0, -20, 0).
    AddTorque(Vector3::Cross(at - transform()->position(), force), mode);
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}
void Rigidbody::MovePosition(const Vector3& p) {
    transform()->setPosition(p);
}
void Rigidbody::MoveRotation(const Quaternion& q) {
    transform()->setRotation(q);
}

RailTrain* Rigidbody::railTrain() const {
    // A set train_ is not enough: the train must also be placed and not derailed.
    return train_ && train_->onRails() ? train_ : nullptr;
}
bool Rigidbody::IsSleeping() const {
    return detail::PhysicsWorld::IsSleeping(this);
}
void Rigidbody::WakeUp() {
    detail::PhysicsWorld::WakeUp(this);
}

void Rigidbody::ClearPending() {
    for (int i = 0; i < 4; ++i)
        pendingForce[i] = pendingTorque[i] = Vector3{};
}

void Rigidbody::OnActiveChanged(bool) {
    detail::PhysicsWorld::BodyChanged(this);
}
void Rigidbody::OnRemoved() {
    detail::PhysicsWorld::BodyRemoved(this);
}

ENGINE_REGISTER_TYPE(Rigidbody, engine::Component) {
    // onRails and sleeping get no setter, so they are read-only by name.
    type.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .field("constraints", &Rigidbody::constraints)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .property<Vector3>(
            "velocity", [](Rigidbody& r) { return r.velocity(); },
            [](Rigidbody& r, const Vector3& v) { r.setVelocity(v); })
        .property<Vector3>(
            "angularVelocity", [](Rigidbody& r) { return r.angularVelocity(); },
            [](Rigidbody& r, const Vector3& w) { r.setAngularVelocity(w); })
        .property<bool>("onRails", [](Rigidbody& r) { return r.onRails(); })
        .property<bool>("sleeping", [](Rigidbody& r) { return r.IsSleeping(); })
        .method("AddForce", &Rigidbody::AddForce)
        .method("AddRelativeForce", &Rigidbody::AddRelativeForce)
        .method("AddTorque", &Rigidbody::AddTorque)
        .method("AddRelativeTorque", &Rigidbody::AddRelativeTorque)
        .method("WakeUp", &Rigidbody::WakeUp);
}

} // namespace engine
