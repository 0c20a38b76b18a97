#pragma once
// The room-tour camera rig in the chase modes ("cam_state" 0 and 1): it
// trails the drone at the mode's offset (behind and above, in the drone's
// heading), pulled in front of any wall between them, and looks at the drone.
// In the room-camera mode (2) it leaves the rig to the drone controller and
// `lukaat`.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class TourChaseCam : public eng::Component {
 public:
  eng::Ref<eng::Transform> drone;
  eng::Ref<eng::Transform> view;  // the camera that turns to the drone (a child of the rig)
  // Per mode 0 and 1: the rig's place relative to the drone (x right, y up, z ahead) in its heading.
  std::vector<eng::Vector3> offsets{{0, 1.6f, -3.2f}, {0, 0.7f, -1.6f}};
  float smoothRate = 6;     // share of the gap closed per second
  float wallMargin = 0.3f;  // kept between the camera and any wall or furniture
  float lookAbove = 0.2f;   // aim this far above the drone's centre

  void LateUpdate() override;
  // Where the rig heads for in chase mode `mode`, before walls are accounted for.
  eng::Vector3 Desired(int mode) const;
  // The place nearest `to` on the way from `from` (the drone) where the camera
  // keeps `wallMargin` clear of what is solid and still sees the drone.
  eng::Vector3 Clear(eng::Vector3 from, eng::Vector3 to) const;

  // A sweep that meets a wall this close to its start began against it.
  static constexpr float kStartedInContact = 0.05f;
};
