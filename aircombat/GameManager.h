#pragma once
// The score and kill count of one air-combat scene, and its end.
#include "engine/core/Component.h"

class GameManager : public eng::Component {
 public:
  int Score = 0;
  int Killed = 0;

  void Start() override;
  void AddScore(int score);
  // Shows the game-over screen (when the scene has a display).
  void GameOver();
};
