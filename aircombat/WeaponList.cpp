/*
 * Gathers the launchers at Awake, marks the selected one active every frame and passes launch
 * requests to it.
 */
#include "aircombat/WeaponList.h"

#include "engine/core/GameObject.h"

void WeaponList::Awake() {
  std::vector<WeaponLauncher*> found = gameObject().GetComponentsInChildren<WeaponLauncher>();
  if (found.empty()) return;  // the list stays as the scene set it
  WeaponLists.assign(found.size(), {});
  for (std::size_t i = 0; i < found.size(); ++i) {
    WeaponLists[i] = eng::Ref<WeaponLauncher>(found[i]);
    found[i]->TargetTag = TargetTag;
  }
}

void WeaponList::Start() {
  // Repeats the tags for a list set in the scene, which Awake leaves untouched when it finds no
  // launcher.
  for (auto& w : WeaponLists)
    if (WeaponLauncher* l = w.get()) l->TargetTag = TargetTag, l->ShowCrosshair = ShowCrosshair;
}

void WeaponList::Update() {
  // Clearing comes first, so a launcher listed twice still ends up active when selected.
  for (auto& w : WeaponLists)
    if (WeaponLauncher* l = w.get()) l->OnActive = false;
  if (WeaponLauncher* l = GetCurrentWeapon()) l->OnActive = true;
}

WeaponLauncher* WeaponList::GetCurrentWeapon() const {
  if (CurrentWeapon < 0 || CurrentWeapon >= static_cast<int>(WeaponLists.size())) return nullptr;
  return WeaponLists[CurrentWeapon].get();
}

void WeaponList::LaunchWeapon() {
  if (WeaponLauncher* l = GetCurrentWeapon()) l->Shoot();
}

void WeaponList::LaunchWeapon(int index) {
  // The index stays selected afterwards; one outside the list fires nothing.
  CurrentWeapon = index;
  LaunchWeapon();
}

void WeaponList::SwitchWeapon() {
  CurrentWeapon += 1;
  // Three launchers go 0, 1, 2, 0, and an empty list stays at 0.
  if (CurrentWeapon >= static_cast<int>(WeaponLists.size())) CurrentWeapon = 0;
}
