#pragma once
// On the room camera: in the fixed room-camera mode ("cam_state" 2) it turns
// to keep the drone in view.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class lukaat : public eng::Component {
 public:
  eng::Ref<eng::Transform> drone;

  void Update() override;
};
