#pragma once
// Rotor-lift model of a drone: four throttles rise and fall with the pointer's
// vertical movement, each physics step lifts the body at every rotor along the
// drone's own up axis, and the pointer's horizontal movement yaws it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "flight/Propeller.h"

class DroneController : public eng::Component {
 public:
  static constexpr float c_maxThrottle = 50.f;
  static constexpr float c_throttleIncreaseRate = 50.f;  // per second of game time
  static constexpr float c_torqueScalar = 50.f;
  // Pointer movement smaller than this leaves the throttles alone.
  static constexpr float kPointerDeadZone = 0.1f;

  std::vector<eng::Ref<eng::Transform>> m_propellers;  // rotor anchors: where lift is applied
  std::vector<eng::Ref<Propeller>> m_propellerBlades;  // parallel to m_propellers
  std::vector<float> m_throttles = std::vector<float>(4, 0.f);
  eng::Ref<eng::Rigidbody> m_body;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void AllThrottleUp();
  void AllThrottleDown();
  // The throttle step rule: one frame's change in `direction`, kept within 0 to the maximum.
  float ShiftThrottle(float referenceThrottle, float direction) const;

 private:
  // Rotors that have an anchor and a throttle.
  std::size_t RotorCount() const;
};
