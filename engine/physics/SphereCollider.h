#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// The radius is scaled by the largest component of the lossy scale.
class SphereCollider final : public Collider {
 public:
  ShapeField<Vector3> center = Vector3{0, 0, 0};
  ShapeField<float> radius = 0.5f;
};

}  // namespace eng
