/*
 * Gathers a script's forces, moves and sleep requests in pending_ until ApplyBodies hands them to
 * Bullet before a step and resets them. Forces of one mode add up between steps, while a later
 * move replaces an earlier one. Enabling adds the body to the running engine's physics module;
 * disabling or destroying it releases it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsModule.h"

namespace eng {

// slot_ and pending_ keep their defaults, so a copy neither shares the original's simulated body
// nor repeats the forces waiting on it.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      velocity(o.velocity),
      angularVelocity(o.angularVelocity),
      constraints(o.constraints),
      freezeRotation(o.freezeRotation) {}

Rigidbody::~Rigidbody() { PhysicsModule::Release(*this); }

void Rigidbody::OnEnable() {
  if (!Engine::exists()) return;
  if (auto* m = Engine::current().Get<PhysicsModule>()) m->Add(*this);
}

void Rigidbody::OnDisable() { PhysicsModule::Release(*this); }

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pending_.force += f; break;
    case ForceMode::Acceleration: pending_.acceleration += f; break;
    case ForceMode::Impulse: pending_.impulse += f; break;
    case ForceMode::VelocityChange: pending_.velocityChange += f; break;
  }
  // ApplyBodies passes over the sums unless this is set.
  pending_.any = true;
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) { AddForce(transform().TransformDirection(f), mode); }

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pending_.torque += t; break;
    case ForceMode::Acceleration: pending_.angularAcceleration += t; break;
    case ForceMode::Impulse: pending_.angularImpulse += t; break;
    case ForceMode::VelocityChange: pending_.angularVelocityChange += t; break;
  }
  pending_.any = true;
}

void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) { AddTorque(transform().TransformDirection(t), mode); }

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 position, ForceMode mode) {
  AddForce(f, mode);
  // The lever arm starts at the object's origin, the centre of mass: (0, 10, 0) applied 2 along x
  // gives a torque of (0, 0, 20).
  AddTorque(glm::cross(position - transform().position(), f), mode);
}

void Rigidbody::MovePosition(Vector3 p) { pending_.movePosition = p; }
void Rigidbody::MoveRotation(const Quaternion& q) { pending_.moveRotation = glm::normalize(q); }

void Rigidbody::Sleep() {
  pending_.sleep = true;
  // Sleep and WakeUp clear each other's flag, so the last call before the step decides.
  pending_.wake = false;
  velocity = angularVelocity = Vector3(0);
}

void Rigidbody::WakeUp() {
  pending_.wake = true;
  pending_.sleep = false;
  sleeping_ = false;
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  // A spin of (0, 0, 2) adds (0, 6, 0) at a point 3 along x from the origin.
  return velocity + glm::cross(angularVelocity, worldPoint - transform().position());
}

}  // namespace eng

using eng::Rigidbody;
DH_COMPONENT(Rigidbody) {
  t.field("mass", &Rigidbody::mass);
  t.field("drag", &Rigidbody::drag);
  t.field("angularDrag", &Rigidbody::angularDrag);
  t.field("useGravity", &Rigidbody::useGravity);
  t.field("isKinematic", &Rigidbody::isKinematic);
  t.field("velocity", &Rigidbody::velocity);
  t.field("angularVelocity", &Rigidbody::angularVelocity);
  t.field("constraints", &Rigidbody::constraints);
  t.field("freezeRotation", &Rigidbody::freezeRotation);
  t.method("Sleep", &Rigidbody::Sleep);
  t.method("WakeUp", &Rigidbody::WakeUp);
}
