#pragma once
// Guidance of a missile: it speeds up to Speed and, while its Target (handed
// over by the launcher's lock-on) exists, turns its nose towards it by at
// most TurnRate degrees a second; without one it flies straight. Its body's
// velocity follows the nose.
#include "aircombat/WeaponBase.h"
#include "engine/physics/Rigidbody.h"

class MissileSeeker : public WeaponBase {
 public:
  float Speed = 180;
  float Acceleration = 120;  // units per second, per second
  float TurnRate = 80;       // degrees per second

  void OnEnable() override;
  void FixedUpdate() override;

 private:
  eng::Ref<eng::Rigidbody> body_;
  float speed_ = -1;  // -1, -2: before the launch push has landed
};
