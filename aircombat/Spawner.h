#pragma once
// Spawns stretched copies of a template object near itself, counting in
// frames: one every timeSpawnMax frames (10 when that is 0 or less) while
// fewer than enemyCount objects carry the template's tag.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Spawner : public eng::Component {
 public:
  eng::Ref<eng::Transform> Objectman;
  float timeSpawn = 0;
  int timeSpawnMax = 0;
  float enemyCount = 0;
  int radian = 0;

  void Start() override;
  void Update() override;
};
