#pragma once
// Marks a waypoint in the development view. A grounded one first looks
// straight down within `tolerance` and settles onto what it finds, raised by
// `yOffset`, so that authors can drop waypoints onto floors.
#include "engine/core/Component.h"

class WayPoint : public eng::Component {
 public:
  bool isGrounded = false;
  float tolerance = 1;
  float yOffset = 0.01f;
  bool grounded = false;  // the last ground probe found a surface

  void Update() override;
};
