#include "menu/DroneBodyEnable.h"

#include "core/ObjectLists.h"
#include "core/Progress.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/settings/Settings.h"

DH_COMPONENT(DroneBodyEnable) { t.field("DroneBody", &DroneBodyEnable::DroneBody).length(3).allSet(); }

void DroneBodyEnable::Start() {
  // The previous scene may have been left paused.
  eng::Time::SetTimeScale(1);
  const int drone = eng::Settings::GetInt(progress::kDroneModelPrefs);
  // Anything but 0, 1 or 2 leaves the bodies as the scene has them.
  if (drone < 0 || drone > 2) return;
  lists::SetShown(DroneBody, drone, true);
  for (int i = 0; i < 3; ++i)
    if (i != drone) lists::SetShown(DroneBody, i, false);
}
