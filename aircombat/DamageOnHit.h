#pragma once
// A projectile's warhead: the first thing it strikes that is not its owner's
// is sent "ApplyDamage" (when its tag is a target) and the projectile is
// removed, leaving its hit effect. It also goes after LifeTime seconds.
// Projectiles come from the pool (engine/core/Pool.h), so each life starts
// in OnEnable.
//
// A projectile without a rigid body flies itself: straight along its nose at
// Speed, plus its owner's velocity at launch, moved once per physics step. A
// round needs no simulated body, only its trigger: half the physics work.
#include "aircombat/DamageBase.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

class DamageOnHit : public DamageBase {
 public:
  float LifeTime = 3;
  float Speed = 0;  // units per second, for a projectile without a body

  void FixedUpdate() override;

  void OnEnable() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnCollisionEnter(const eng::Collision& c) override;

  // Strikes `other` (the object of the collider it touched); false when it
  // passes through (its owner's, another projectile, a trigger zone).
  bool Strike(eng::GameObject& other);

 private:
  bool spent_ = false;
  bool launched_ = false;
  bool flies_ = false;  // no body of its own: it moves itself
  eng::Vector3 velocity_{0, 0, 0};
};
