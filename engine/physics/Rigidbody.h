#pragma once
// A simulated body. The fields are plain values: set them from a scene file or
// from code at any time; the physics step picks up every change. velocity and
// angularVelocity are written back after each step, so reading them gives the
// body's motion as of the last step, and setting them replaces it.
//
// The centre of mass is the object's origin. Colliders on this object and on
// children without a body of their own move with it.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"  // GetComponent and friends, wherever a body or collider is used
#include "engine/core/Math.h"

namespace eng {

namespace detail { struct BodySlot; }

enum class ForceMode {
  Force,           // continuous, mass-dependent (newtons for one step)
  Acceleration,    // continuous, mass-independent
  Impulse,         // instant, mass-dependent
  VelocityChange,  // instant, mass-independent
};

// Bits for Rigidbody::constraints.
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 1 << 1;
inline constexpr int FreezePositionY = 1 << 2;
inline constexpr int FreezePositionZ = 1 << 3;
inline constexpr int FreezeRotationX = 1 << 4;
inline constexpr int FreezeRotationY = 1 << 5;
inline constexpr int FreezeRotationZ = 1 << 6;
inline constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& o);
  ~Rigidbody() override;

  float mass = 1.f;           // kilograms; a dynamic body never goes below 1e-7
  float drag = 0.f;           // linear damping per second
  float angularDrag = 0.1f;   // angular damping per second (unset: a spin dies down over some seconds)
  bool useGravity = true;
  // A kinematic body is moved only by its transform (or MovePosition /
  // MoveRotation); it pushes dynamic bodies and is never pushed.
  bool isKinematic = false;
  Vector3 velocity{0, 0, 0};
  Vector3 angularVelocity{0, 0, 0};  // radians per second, world axes
  int constraints = RigidbodyConstraints::None;
  bool freezeRotation = false;  // same as FreezeRotation in constraints

  // Forces are gathered until the next physics step, which applies them once.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);  // local axes
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // A force at a world point: pushes the centre and turns the body about it.
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);

  // At the next step: a kinematic body sweeps to the pose (pushing what is in
  // the way); a dynamic one is put there. The transform follows.
  void MovePosition(Vector3 position);
  void MoveRotation(const Quaternion& rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const { return sleeping_; }

  // Velocity of the body at a world point, from its linear and angular velocity.
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsModule;
  struct Pending {
    Vector3 force{0, 0, 0}, acceleration{0, 0, 0}, impulse{0, 0, 0}, velocityChange{0, 0, 0};
    Vector3 torque{0, 0, 0}, angularAcceleration{0, 0, 0}, angularImpulse{0, 0, 0}, angularVelocityChange{0, 0, 0};
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;
    bool sleep = false, wake = false;
    bool any = false;
  };
  Pending pending_;
  Vector3 syncedVelocity_{0, 0, 0};  // as last read from the simulation
  Vector3 syncedAngularVelocity_{0, 0, 0};
  bool sleeping_ = false;
  detail::BodySlot* slot_ = nullptr;
};

}  // namespace eng
