#pragma once
// Carries the drone across the rooms from the on-screen joystick: "Vertical"
// flies along the camera's heading, "Horizontal" to its side, both kept level
// so the altitude stays with the slider.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class JoystickMover : public eng::Component {
 public:
  eng::Ref<eng::Transform> target;   // what moves; this object when empty
  eng::Ref<eng::Transform> heading;  // whose heading "forward" follows; the main camera when empty
  float speed = 2.f;                 // units per second at full deflection

  // Level travel for stick input (h, v) under a heading whose forward is `forward`.
  static eng::Vector3 LevelMove(eng::Vector3 forward, float h, float v);

  void Update() override;
};
