/*
 * Moves a marker to the drone's position each frame and turns this object towards it.
 */
#include "roomtour/arrow.h"

#include "engine/core/Registry.h"

DH_COMPONENT(arrow) {
  t.field("drone", &arrow::drone).required();
  t.field("drone1", &arrow::drone1);
  t.field("dummy", &arrow::dummy).required();
}

void arrow::Start() {
  // Decided once, so a drone1 shown later is not picked up.
  if (eng::GameObject* d = drone1.get(); d && d->activeInHierarchy()) drone = drone1;
}

void arrow::Update() {
  eng::GameObject* d = drone.get();
  eng::Transform* marker = dummy.get();
  if (!d || !marker) return;
  const eng::Vector3 at = d->transform().position();
  // Sharing the pointer's height keeps the look direction level, so it does not tilt.
  marker->SetPosition({at.x, transform().position().y, at.z});
  transform().LookAt(*marker);
}
