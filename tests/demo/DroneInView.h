#pragma once
// Whether the player can see the drone: its centre projects inside the main
// camera's view, in front of the near plane, and no solid collider lies on the
// line between the camera and the drone (triggers, the drone itself and what
// hangs under it do not count).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace demo {

// Empty when the drone is in view, else what hides it.
inline std::string WhyDroneHidden(eng::Transform& drone) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return "no main camera";
  const eng::Vector3 at = drone.position();
  const eng::Vector3 vp = cam->WorldToViewportPoint(at);
  if (vp.z <= cam->nearClipPlane) return "behind the camera or inside its near plane";
  if (vp.x < 0 || vp.x > 1 || vp.y < 0 || vp.y > 1)
    return "outside the view at viewport (" + std::to_string(vp.x) + ", " + std::to_string(vp.y) + ")";
  const eng::Vector3 from = cam->transform().position();
  const eng::Vector3 d = at - from;
  for (const eng::RaycastHit& h :
       eng::Physics::RaycastAll(from, d, glm::length(d), eng::Physics::AllLayers, eng::QueryTriggers::Ignore)) {
    if (h.collider->transform().IsChildOf(drone)) continue;
    return "\"" + h.collider->gameObject().name() + "\" lies between the camera and the drone";
  }
  return "";
}

}  // namespace demo
