#pragma once
// Turns a guidance arrow every frame so that it points at its target.
#include "core/SteadyLook.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class ArrowFollow : public eng::Component {
 public:
  eng::Ref<eng::Transform> targett;

  void Update() override;

 private:
  look::SteadyLook look_;
};
