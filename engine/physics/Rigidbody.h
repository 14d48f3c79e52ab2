#pragma once
// A rigid body: mass, drag, velocities, forces and constraints for the colliders on its object
// and below it.
//
// A body moves one of three ways:
// - on the rails, when it sits below a RailTrain root: the rail solver moves the whole train
//   along the track (see RailTrain.h and docs/physics.md);
// - as a free body in the Bullet dynamics world (gravity, friction, restitution, tumbling);
// - kinematic (`isKinematic`): only scripts move it, through its transform.
// Adding a Rigidbody at run time to an object with colliders sets that object loose at once.
// Fields may be changed at any time; the physics step picks the changes up.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

namespace engine {

class RailTrain;
namespace detail {
struct BodyProxy;
}

/// How AddForce and AddTorque values are read.
enum class ForceMode {
    Force = 0,          // N (or N m), applied over the fixed step, mass dependent
    Impulse = 1,        // N s (or N m s), applied at once, mass dependent
    VelocityChange = 2, // m/s (or rad/s), at once, ignoring mass
    Acceleration = 5,   // m/s^2 (or rad/s^2), over the fixed step, ignoring mass
};

/// Constraint flags of Rigidbody::constraints (world axes), combinable with |.
struct RigidbodyConstraints {
    enum : int {
        None = 0,
        FreezePositionX = 2,
        FreezePositionY = 4,
        FreezePositionZ = 8,
        FreezePosition = 14,
        FreezeRotationX = 16,
        FreezeRotationY = 32,
        FreezeRotationZ = 64,
        FreezeRotation = 112,
        FreezeAll = 126,
    };
};

/// A body simulated by the physics step. Owned by its game object.
class Rigidbody : public Component {
  public:
    ~Rigidbody() override;

    float mass = 1.0f;               // kg
    float drag = 0.0f;               // linear drag, 1/s: velocity *= max(0, 1 - drag * dt)
    float angularDrag = 0.05f;       // angular drag, 1/s, the same form
    float maxAngularVelocity = 7.0f; // rad/s; on the rails it caps a wheel's rolling speed
    int constraints = RigidbodyConstraints::None;
    bool isKinematic = false;
    bool useGravity = true;

    /// World velocity, m/s. On the rails: the train speed along the track at this body.
    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    /// World angular velocity, rad/s. On the rails a wheel reports its rolling spin.
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& w);

    /// Forces and torques act in the next physics step (world axes, or the body's own axes
    /// for the Relative forms). Several calls add up.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// A force at a world point: adds the matching torque about the body's position.
    void AddForceAtPosition(const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::Force);

    Vector3 position() const;
    Quaternion rotation() const;
    /// Teleports the body (its transform) and keeps its velocity.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    /// The train whose rails carry this body, or null (free, kinematic, derailed, inactive).
    RailTrain* railTrain() const;
    bool onRails() const { return railTrain() != nullptr; }
    bool IsSleeping() const;
    void WakeUp();

    // ---- engine-internal state, read by the physics step ----
    /// Sums since the last step, by mode: [0] Force, [1] Impulse, [2] VelocityChange,
    /// [3] Acceleration. World axes.
    Vector3 pendingForce[4];
    Vector3 pendingTorque[4];
    Vector3 storedVelocity; // used while not simulated (kinematic, inactive)
    Vector3 storedAngularVelocity;
    detail::BodyProxy* proxy_ = nullptr;
    RailTrain* train_ = nullptr; // set by the rail solver while on the rails
    int trainSlot_ = -1;         // index in that train's body list
    void ClearPending();

  protected:
    void OnActiveChanged(bool active) override;
    void OnRemoved() override;
};

} // namespace engine
