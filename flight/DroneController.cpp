/*
 * Update turns pointer movement into throttle changes and yaw torque, then hands the throttles to
 * the blades; FixedUpdate reads the same throttles to push the body at the rotor anchors. The
 * throttles keep their values while the pointer rests. Both methods do nothing until Start has
 * found the rigid body.
 */
#include "flight/DroneController.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

DH_COMPONENT(DroneController) {
  t.field("m_propellers", &DroneController::m_propellers).atLeast(1).allSet();
  t.field("m_propellerBlades", &DroneController::m_propellerBlades).allSet();
  t.field("m_throttles", &DroneController::m_throttles);
  t.method("AllThrottleUp", &DroneController::AllThrottleUp);
  t.method("AllThrottleDown", &DroneController::AllThrottleDown);
  t.needsOnObject<eng::Rigidbody>("a rigid body");
}

void DroneController::Start() { m_body = eng::Ref<eng::Rigidbody>(GetComponent<eng::Rigidbody>()); }

// The shorter list sets the count, so an index below it is valid in both: 4 anchors with 3
// throttles drive 3 rotors.
std::size_t DroneController::RotorCount() const { return std::min(m_propellers.size(), m_throttles.size()); }

float DroneController::ShiftThrottle(float referenceThrottle, float direction) const {
  // At a frame time of 0.02 s the step is 0.02 * 50 = 1: 30 becomes 31 or 29, while 49.5 going up
  // stops at 50.
  return eng::Mathf::Clamp(referenceThrottle + eng::Time::deltaTime() * direction * c_throttleIncreaseRate, 0.f,
                           c_maxThrottle);
}

void DroneController::AllThrottleUp() {
  for (std::size_t i = 0; i < RotorCount(); ++i) m_throttles[i] = ShiftThrottle(m_throttles[i], 1.f);
}

void DroneController::AllThrottleDown() {
  for (std::size_t i = 0; i < RotorCount(); ++i) m_throttles[i] = ShiftThrottle(m_throttles[i], -1.f);
}

void DroneController::Update() {
  eng::Rigidbody* body = m_body.get();
  if (!body) return;

  const float pitchInput = eng::Input::GetAxis("Mouse Y");
  if (pitchInput > kPointerDeadZone)
    AllThrottleUp();
  else if (pitchInput < -kPointerDeadZone)
    AllThrottleDown();

  body->AddTorque(eng::vec3::up * eng::Input::GetAxis("Mouse X") * c_torqueScalar, eng::ForceMode::Force);

  for (std::size_t i = 0; i < RotorCount(); ++i) {
    // The blade list has its own length and may hold empty entries; such a rotor still lifts.
    if (i < m_propellerBlades.size())
      if (Propeller* blade = m_propellerBlades[i].get()) blade->m_propellerThrottle = m_throttles[i];
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", m_throttles[i]);
    Debug::Log(buf);
  }
}

void DroneController::FixedUpdate() {
  eng::Rigidbody* body = m_body.get();
  if (!body) return;
  const eng::Vector3 up = transform().up();
  // Force is applied at each anchor, so unequal throttles can tilt the body as well as lift it.
  for (std::size_t i = 0; i < RotorCount(); ++i)
    if (eng::Transform* anchor = m_propellers[i].get())
      body->AddForceAtPosition(up * m_throttles[i], anchor->position(), eng::ForceMode::Force);
}
