#pragma once
// Keeps its object turned so that its forward axis points at a target.
#include "core/SteadyLook.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class LookAt : public eng::Component {
 public:
  eng::Ref<eng::Transform> target;

  void Update() override;

 private:
  look::SteadyLook look_;
};
