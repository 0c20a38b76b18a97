#pragma once
// One push and one twist for a rigid body when it starts, optionally
// randomised between minus and plus each stored component.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class AddForce : public eng::Component {
 public:
  eng::Vector3 Force{0, 0, 0};
  bool RandomForce = false;
  eng::Vector3 TurqueForce{0, 0, 0};
  bool RandomTurque = false;

  void Start() override;
};
