#pragma once
// Keeps the drone in sight of the follow camera on the same object. After the
// follow camera has moved and turned, a sphere is swept from the point it aims
// at back towards the camera; when a wall, the ceiling or furniture lies in
// the way, the camera is pulled in to just in front of it and aimed again. The
// follow camera goes on from there, so the camera slides back out as soon as
// the way is clear.
#include "engine/core/Component.h"

class CameraLineOfSight : public eng::Component {
 public:
  // A sweep that finds a wall closer than this started against it.
  static constexpr float kMinDistance = 0.3f;

  float radius = 0.25f;  // kept clear around the camera, wider than its near plane

  void LateUpdate() override;
};
