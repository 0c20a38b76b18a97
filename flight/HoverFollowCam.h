#pragma once
// The mission's follow camera. It turns to look a little above the drone every
// frame and closes in on its anchor once per physics step, a fixed fraction of
// the remaining gap each step, so it trails the drone smoothly.
#include "core/SteadyLook.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "flight/CameraMode.h"

class HoverFollowCam : public eng::Component {
 public:
  eng::Ref<eng::Transform> player;  // the drone
  eng::Ref<eng::Transform> camPos;  // the anchor; in target mode its first child
  float smoothRate = 8;             // share of the gap closed per second
  float verticalLookOffset = 3;     // aim this far above the drone's origin
  CameraMode thisCameraMode = CameraMode::normalMode;

  void Update() override;       // aim
  void FixedUpdate() override;  // follow

  // Where the camera heads for in its mode; false when it stays put.
  bool Anchor(eng::Vector3& out) const;

 private:
  look::SteadyLook look_;  // a still drone under a settled camera is not aimed at again
};
