#pragma once
// On every carryable object: while the magnet holds it, it sits on the hold point.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class GetPositionSameAsMegnet : public eng::Component {
 public:
  eng::Ref<eng::GameObject> raycat;  // the magnet's hold point, a child of the ray origin

  void Update() override;
};
