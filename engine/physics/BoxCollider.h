#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider final : public Collider {
 public:
  Vector3 center{0, 0, 0};  // in the object's local space
  Vector3 size{1, 1, 1};
};

}  // namespace eng
