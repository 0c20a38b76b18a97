#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// The radius is scaled by the largest component of the lossy scale.
class SphereCollider final : public Collider {
 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;
};

}  // namespace eng
