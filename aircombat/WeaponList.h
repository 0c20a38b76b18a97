#pragma once
// The weapon list of an aircraft, shared by WeaponController and WeponSwitch
// (two component types with the same fields and behaviour, so a scene can
// tell them apart). It collects the launchers on its object and below,
// hands them its target tags, keeps exactly the selected one active, and
// fires it.
#include <string>
#include <vector>

#include "aircombat/WeaponLauncher.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

class WeaponList : public eng::Component {
 public:
  std::vector<std::string> TargetTag{"Enemy"};
  std::vector<eng::Ref<WeaponLauncher>> WeaponLists;
  int CurrentWeapon = 0;
  bool ShowCrosshair = false;

  void Awake() override;  // collects the launchers
  void Start() override;
  void Update() override;  // the selected launcher is the active one

  // The selected launcher, or null for an index outside the list or an empty entry.
  WeaponLauncher* GetCurrentWeapon() const;
  void LaunchWeapon();
  void LaunchWeapon(int index);
  void SwitchWeapon();

  // Fields and methods for the reflection of a derived type.
  template <class T>
  static void Reflect(eng::TypeBuilder<T>& t) {
    t.field("TargetTag", static_cast<std::vector<std::string> T::*>(&WeaponList::TargetTag)).atLeast(1);
    t.field("WeaponLists", static_cast<std::vector<eng::Ref<WeaponLauncher>> T::*>(&WeaponList::WeaponLists));
    // Launchers are collected from the object and below; a list set in the scene stands instead.
    t.needsOwn("launchers (a WeaponLauncher here or below)", [](const eng::GameObject& g) {
      const auto* list = g.GetComponent<T>();
      return g.GetComponentInChildren<WeaponLauncher>(true) || (list && !list->WeaponLists.empty());
    });
    t.field("CurrentWeapon", static_cast<int T::*>(&WeaponList::CurrentWeapon));
    t.field("ShowCrosshair", static_cast<bool T::*>(&WeaponList::ShowCrosshair));
    t.method("LaunchWeapon", static_cast<void (WeaponList::*)()>(&WeaponList::LaunchWeapon));
    t.method("SwitchWeapon", &WeaponList::SwitchWeapon);
  }
};
