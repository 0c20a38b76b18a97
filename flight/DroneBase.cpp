/*
 * Copies the drone's world position and its yaw alone each frame; an empty reference leaves the
 * object where it is.
 */
#include "flight/DroneBase.h"

#include "engine/core/Math.h"
#include "engine/core/Registry.h"

DH_COMPONENT(DroneBase) { t.field("drone", &DroneBase::drone).required(); }

void DroneBase::Update() {
  eng::Transform* d = drone.get();
  if (!d) return;
  transform().SetPosition(d->position());
  transform().SetRotation(eng::Euler(0.f, d->eulerAngles().y, 0.f));
}
