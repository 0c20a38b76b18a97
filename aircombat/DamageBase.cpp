/*
 * Answers what a projectile needs to know about an object it touches: whether it belongs to the
 * shooter, and whether its tag makes it a target.
 */
#include "aircombat/DamageBase.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

DH_COMPONENT(DamageBase) {
  t.field("Damage", &DamageBase::Damage);
  t.field("Owner", &DamageBase::Owner);
  t.field("TargetTag", &DamageBase::TargetTag);
  t.field("Effect", &DamageBase::Effect);
  t.field("EffectLifeTime", &DamageBase::EffectLifeTime);
}

bool DamageBase::IsOwn(const eng::GameObject& go) const {
  // Without an owner the answer is false for every object.
  const eng::GameObject* owner = Owner.get();
  return owner && (&go == owner || go.transform().IsChildOf(owner->transform()));
}

bool DamageBase::IsTarget(const eng::GameObject& go) const {
  return TargetTag.empty() || std::find(TargetTag.begin(), TargetTag.end(), go.tag()) != TargetTag.end();
}
