/*
 * Turns its object to face the drone on each update while the stored camera state is 2.
 */
#include "roomtour/lukaat.h"

#include "engine/core/Registry.h"
#include "engine/settings/Settings.h"
#include "roomtour/TourStore.h"

DH_COMPONENT(lukaat) { t.field("drone", &lukaat::drone).required(); }

void lukaat::Update() {
  if (eng::Settings::GetInt(tour::kCamState) != 2) return;
  if (eng::Transform* d = drone.get()) transform().LookAt(*d);
}
