#pragma once
// One rotor blade, spun about its own up axis in step with its throttle.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Propeller : public eng::Component {
 public:
  static constexpr float c_propellerMultiplier = 100.f;  // degrees per second per throttle unit

  float m_propellerThrottle = 0;  // written by the drone's rotor model
  float counterclockwise = 1;     // spin direction and scale

  void Update() override;

 private:
  // The last frame's turn, and the angle it was built for.
  bool haveStep_ = false;
  float stepDegrees_ = 0;
  eng::Quaternion step_{1, 0, 0, 0};
};
