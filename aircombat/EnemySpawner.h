#pragma once
// Keeps up to enemyCount objects tagged Tag in the scene: every timeSpawn
// seconds while below the count it spawns one of its templates near itself.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class EnemySpawner : public eng::Component {
 public:
  bool Enabled = true;
  std::vector<eng::Ref<eng::GameObject>> Objectman;
  float timeSpawn = 3;
  int enemyCount = 10;
  int radius = 10;
  std::string Tag = "Enemy";
  std::string Type = "Enemy";
  float timetemp = 0;
  int indexSpawn = 0;

  void Start() override;
  void Update() override;
};
