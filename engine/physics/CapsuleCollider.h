#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// A capsule along a local axis: direction 0 is x, 1 is y, 2 is z. height is
// the full length including both caps (never less than twice the radius).
class CapsuleCollider final : public Collider {
 public:
  ShapeField<Vector3> center = Vector3{0, 0, 0};
  ShapeField<float> radius = 0.5f;
  ShapeField<float> height = 2.f;
  ShapeField<int> direction = 1;
};

}  // namespace eng
