#pragma once
// The damage a projectile carries. The launcher that fires it hands it its
// owner (credited with the hit) and the tags that count as targets.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class DamageBase : public eng::Component {
 public:
  int Damage = 10;
  eng::Ref<eng::GameObject> Owner;
  std::vector<std::string> TargetTag;
  eng::Ref<eng::GameObject> Effect;  // hit effect template, spawned where it strikes
  float EffectLifeTime = 1;

  // Whether `go` is one of the owner's own objects (the owner or below it).
  bool IsOwn(const eng::GameObject& go) const;
  bool IsTarget(const eng::GameObject& go) const;  // no tags: everything is
};
