#pragma once
// A hold-to-fire spawner: while its interface button is held it spawns a
// projectile every frame, pushes it along the spawner's forward and removes
// it 0.7 seconds later. No rate limit.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Bullet : public eng::Component {
 public:
  eng::Ref<eng::GameObject> thebullet;  // projectile template with a rigid body
  float speed = 1000;
  bool PointerDown = false;

  static constexpr float kLifeTime = 0.7f;

  void Update() override;
  void OnClick();
  void OnClickUp();
};
