#include "flight/CameraLineOfSight.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics.h"
#include "flight/HoverFollowCam.h"

DH_COMPONENT(CameraLineOfSight) { t.field("radius", &CameraLineOfSight::radius); }

void CameraLineOfSight::LateUpdate() {
  const HoverFollowCam* follow = GetComponent<HoverFollowCam>();
  if (!follow) return;
  eng::Transform* drone = follow->player.get();
  if (!drone) return;
  const eng::Vector3 p = drone->position();
  const eng::Vector3 aim{p.x, p.y + follow->verticalLookOffset, p.z};
  eng::Transform& t = transform();
  // Swept from the drone's centre, not from the aim point above it: close
  // under the ceiling the aim point may touch it.
  const eng::Vector3 back = t.position() - p;
  const float length = glm::length(back);
  if (length < 1e-3f) return;
  const eng::Vector3 dir = back / length;
  // Triggers (the drone's own, hint zones, the roof and floor bands) hide
  // nothing; nor does what the magnet holds.
  float clear = length;
  eng::RaycastHit hit;
  if (eng::Physics::SphereCast(p, radius, dir, hit, length, eng::Physics::AllLayers, eng::QueryTriggers::Ignore) &&
      !(hit.collider && hit.collider->transform().IsChildOf(*drone)))
    clear = hit.distance;
  if (clear < kMinDistance) {
    // The sphere starts against something the drone is close to (a shelf
    // under it, a wall it scrapes): a thin ray still finds the way out.
    clear = length;
    for (const eng::RaycastHit& h :
         eng::Physics::RaycastAll(p, dir, length, eng::Physics::AllLayers, eng::QueryTriggers::Ignore))
      if (!h.collider->transform().IsChildOf(*drone)) {
        clear = std::max(h.distance * 0.5f, h.distance - radius);
        break;
      }
  }
  if (clear >= length) return;
  t.SetPosition(p + dir * clear);
  // Close in, the aim comes down towards the drone so that it stays in the picture.
  t.LookAt(p + (aim - p) * (clear / length));
}
