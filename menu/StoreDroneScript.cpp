/*
 * Switches the store's card objects on and off and writes the chosen drone's number to the
 * settings. Start sets the first state of cards and locks, and the leafing methods then leave a
 * single card on. Leafing and choosing are independent: showing a card stores nothing, and storing
 * a number changes no card.
 */
#include "menu/StoreDroneScript.h"

#include <string>

#include "core/ObjectLists.h"
#include "core/Progress.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/settings/Settings.h"

DH_COMPONENT(StoreDroneScript) {
  t.field("DroneModels", &StoreDroneScript::DroneModels).length(3).allSet();
  t.field("DroneModelsLock", &StoreDroneScript::DroneModelsLock).length(3).allSet();
  t.method("GoBackDrone0", &StoreDroneScript::GoBackDrone0).bound();
  t.method("GoNextDrone2", &StoreDroneScript::GoNextDrone2).bound();
  t.method("GoBackDrone1", &StoreDroneScript::GoBackDrone1).bound();
  t.method("GoNextDrone3", &StoreDroneScript::GoNextDrone3).bound();
  t.method("Drone2PrefSet", &StoreDroneScript::Drone2PrefSet).bound();
  t.method("Drone3PrefSet", &StoreDroneScript::Drone3PrefSet).bound();
  t.method("Drone4PrefSet", &StoreDroneScript::Drone4PrefSet).bound();
}

namespace {
constexpr int kDrones = 3;
}

void StoreDroneScript::Start() {
  lists::SetShown(DroneModelsLock, 0, false);
  lists::SetShown(DroneModels, 0, true);
  lists::SetShown(DroneModelsLock, 1, false);
  lists::SetShown(DroneModelsLock, 2, false);
  lists::SetShown(DroneModels, 1, true);
  lists::SetShown(DroneModels, 2, true);
}

// The digit in these names is not the list index: GoNextDrone2 and GoBackDrone1 both show entry 1,
// one for leafing forward and one for leafing back.
void StoreDroneScript::GoBackDrone0() { lists::ShowOnly(DroneModels, 0, kDrones); }
void StoreDroneScript::GoNextDrone2() { lists::ShowOnly(DroneModels, 1, kDrones); }
void StoreDroneScript::GoBackDrone1() { lists::ShowOnly(DroneModels, 1, kDrones); }
void StoreDroneScript::GoNextDrone3() { lists::ShowOnly(DroneModels, 2, kDrones); }

void StoreDroneScript::Choose(int drone) {
  // Logs the number stored so far, so it has to run before the new one overwrites it.
  Debug::Log("DroneModelPrefs :" + std::to_string(eng::Settings::GetInt(progress::kDroneModelPrefs)));
  eng::Settings::SetInt(progress::kDroneModelPrefs, drone);
}

void StoreDroneScript::Drone2PrefSet() { Choose(0); }
void StoreDroneScript::Drone3PrefSet() { Choose(1); }
void StoreDroneScript::Drone4PrefSet() { Choose(2); }
