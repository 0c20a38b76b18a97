#pragma once
// A projectile's warhead: the first thing it strikes that is not its owner's
// is sent "ApplyDamage" (when its tag is a target) and the projectile is
// removed, leaving its hit effect. It also goes after LifeTime seconds.
// Projectiles come from the pool (engine/core/Pool.h), so each life starts
// in OnEnable.
#include "aircombat/DamageBase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

class DamageOnHit : public DamageBase {
 public:
  float LifeTime = 3;

  void OnEnable() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnCollisionEnter(const eng::Collision& c) override;

  // Strikes `other` (the object of the collider it touched); false when it
  // passes through (its owner's, another projectile, a trigger zone).
  bool Strike(eng::GameObject& other);

 private:
  bool spent_ = false;
};
