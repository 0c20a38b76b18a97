#pragma once
// Slow motion while the camera button is held: pressing drops the time scale
// to a tenth; releasing starts a ramp that climbs back to normal speed.
#include "engine/core/Component.h"

class TimeCam : public eng::Component {
 public:
  static constexpr float kSlowScale = 0.1f;
  static constexpr float kReleaseStep = 0.1f;
  // The ramp adds frame time times this per frame; frame time is itself
  // scaled, so the climb speeds up as the scale grows.
  static constexpr float kRampRate = 0.6f;

  bool timevar = false;  // ramping back to normal

  void Start() override;
  void Update() override;

  void CamBtnPress();  // pointer down on the camera button
  void CamBtnUp();     // pointer up
};
