/*
 * Exposes the settings shared by weapons and matches an object's tag exactly against the target
 * list, so an empty list accepts nothing.
 */
#include "aircombat/WeaponBase.h"

#include <algorithm>

#include "engine/core/Registry.h"

DH_COMPONENT(WeaponBase) {
  t.field("Owner", &WeaponBase::Owner);
  t.field("Target", &WeaponBase::Target);
  t.field("TargetTag", &WeaponBase::TargetTag);
  t.field("PhysicsProjectile", &WeaponBase::PhysicsProjectile);
}

bool WeaponBase::IsTarget(const eng::GameObject& go) const {
  return std::find(TargetTag.begin(), TargetTag.end(), go.tag()) != TargetTag.end();
}
