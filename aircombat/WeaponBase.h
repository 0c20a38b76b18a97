#pragma once
// What every weapon knows: who fires it, at whom, which tags count as
// targets, and whether its projectiles are pushed by physics. Launchers
// derive from it, and so does a projectile's guidance, which the launcher
// hands its owner, lock-on target and tags when it fires.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class WeaponBase : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Owner;
  eng::Ref<eng::GameObject> Target;
  std::vector<std::string> TargetTag;
  bool PhysicsProjectile = true;

  bool IsTarget(const eng::GameObject& go) const;  // its tag is one of TargetTag
};

