#pragma once
// Follows the drone's position and heading, but not its pitch and roll.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class DroneBase : public eng::Component {
 public:
  eng::Ref<eng::Transform> drone;

  void Update() override;
};
