#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider final : public Collider {
 public:
  ShapeField<Vector3> center = Vector3{0, 0, 0};  // in the object's local space
  ShapeField<Vector3> size = Vector3{1, 1, 1};
};

}  // namespace eng
