#pragma once
// Turns a transform to look at a point every frame, except when neither the
// point, the transform's position and rotation nor its parent's rotation
// changed since the last turn: the turn would then give the rotation it
// already holds, and leaving it alone keeps it unmoved for physics and
// drawing (a guidance arrow over a still mark turns once, not every frame).
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace look {

class SteadyLook {
 public:
  void LookAt(eng::Transform& t, eng::Vector3 point) {
    const eng::Vector3 position = t.position();
    const eng::Quaternion parent = t.parent() ? t.parent()->rotation() : eng::Identity();
    if (turned_ && point == point_ && position == position_ && parent == parent_ && t.localRotation() == local_)
      return;
    t.LookAt(point);
    turned_ = true;
    point_ = point, position_ = position, parent_ = parent, local_ = t.localRotation();
  }

 private:
  bool turned_ = false;
  eng::Vector3 point_{0}, position_{0};
  eng::Quaternion parent_{1, 0, 0, 0}, local_{1, 0, 0, 0};
};

}  // namespace look
