/*
 * Update aims the camera and FixedUpdate moves it. Anchor picks the point to head for by mode;
 * when it returns false the move is skipped, yet the aim goes on.
 */
#include "flight/HoverFollowCam.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"

DH_COMPONENT(HoverFollowCam) {
  t.field("player", &HoverFollowCam::player).required();
  t.field("camPos", &HoverFollowCam::camPos).required();
  t.field("smoothRate", &HoverFollowCam::smoothRate);
  t.field("verticalLookOffset", &HoverFollowCam::verticalLookOffset);
  t.field("thisCameraMode", &HoverFollowCam::thisCameraMode);
}

void HoverFollowCam::Update() {
  // Turned every frame, even though the position only moves per physics step,
  // so the drone stays framed between steps.
  eng::Transform* drone = player.get();
  if (!drone) return;
  const eng::Vector3 p = drone->position();
  look_.LookAt(transform(), eng::Vector3(p.x, p.y + verticalLookOffset, p.z));
}

bool HoverFollowCam::Anchor(eng::Vector3& out) const {
  eng::Transform* anchor = camPos.get();
  if (!anchor) return false;
  switch (thisCameraMode) {
    case CameraMode::normalMode:
      out = anchor->position();
      return true;
    case CameraMode::targetMode:
      // Without a child the camera holds its place instead of falling back to the anchor itself.
      if (anchor->childCount() == 0) return false;
      out = anchor->GetChild(0)->position();
      return true;
    case CameraMode::aimMode:
      return false;
  }
  return false;
}

void HoverFollowCam::FixedUpdate() {
  eng::Vector3 anchor;
  if (!Anchor(anchor)) return;
  // Exponential approach: no dead zone, no clamp.
  eng::Transform& t = transform();
  const eng::Vector3 pos = t.position();
  // With rate 8 and a step of 0.02 s the factor is 0.16: a gap of 10 shrinks to 8.4, then to about
  // 7.06. A factor above 1 would overshoot the anchor.
  t.SetPosition(pos - (pos - anchor) * smoothRate * eng::Time::deltaTime());
}
