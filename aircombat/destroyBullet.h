#pragma once
// A breakable part of a target: the first hit knocks it off its parent to
// fall under physics, whatever hit it is removed, and the part itself is
// removed three seconds after the first hit. Needs a rigid body and a box
// collider on its own object.
#include "engine/core/Component.h"
#include "engine/physics/Collision.h"

class destroyBullet : public eng::Component {
 public:
  static constexpr float kFallTime = 3;

  void OnCollisionEnter(const eng::Collision& c) override;
  void Function();  // removes its own object
};
