#pragma once
// The damage receiver of an aircraft. It answers "ApplyDamage" (a
// DamagePackage) by counting down HP; when they run out it sends "OnDead"
// (the killer, an eng::GameObject*, possibly null) to its own object, leaves
// a wreck and removes the aircraft.
#include <vector>

#include "aircombat/DamagePackage.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class DamageManager : public eng::Component {
 public:
  std::vector<eng::Asset<eng::AudioClip>> HitSound;
  eng::Ref<eng::GameObject> Effect;          // wreck template, spawned at death
  eng::Ref<eng::GameObject> OnFireParticle;  // smoke shown once below half HP
  int HP = 100;
  int HPmax = 0;
  float WreckSpin = 3;       // largest spin of the wreck about each axis, radians per second
  float WreckLifeTime = 6;   // seconds before the wreck is removed

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void ApplyDamage(const DamagePackage& pkg);

  bool dead() const { return dead_; }
  // Every receiver enabled on an active object: what a launcher may lock on
  // to, without a walk over the scene.
  static const std::vector<DamageManager*>& Live() { return live(); }

 private:
  static std::vector<DamageManager*>& live();
  bool dead_ = false;
};
