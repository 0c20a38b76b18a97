/*
 * Draws a white marker each frame while debug lines are enabled, and only then probes for ground
 * and moves the object.
 */
#include "paths/WayPoint.h"

#include "engine/core/DebugLines.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "paths/WireSphere.h"

DH_COMPONENT(WayPoint) {
  t.field("isGrounded", &WayPoint::isGrounded);
  t.field("tolerance", &WayPoint::tolerance);
  t.field("yOffset", &WayPoint::yOffset);
}

void WayPoint::Update() {
  if (!eng::DebugLines::enabled()) return;
  eng::Transform& t = transform();
  if (isGrounded) {
    eng::RaycastHit hit;
    grounded = eng::Physics::Raycast(t.position(), eng::vec3::down, hit, tolerance);
    // With the default yOffset the next probe starts 0.01 above the surface rather than on it.
    if (grounded) t.SetPosition(hit.point + eng::Vector3(0, yOffset, 0));
  }
  paths::DrawWireSphere(t.position(), 0.3f, eng::Color::white());
}
