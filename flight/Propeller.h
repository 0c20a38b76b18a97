#pragma once
// One rotor blade, spun about its own up axis in step with its throttle.
#include "engine/core/Component.h"

class Propeller : public eng::Component {
 public:
  static constexpr float c_propellerMultiplier = 100.f;  // degrees per second per throttle unit

  float m_propellerThrottle = 0;  // written by the drone's rotor model
  float counterclockwise = 1;     // spin direction and scale

  void Update() override;
};
