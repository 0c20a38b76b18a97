#pragma once
// An enemy shot down by the player's aircraft adds ScoreAdd to the score and
// one to the kills; kills by others or by scenery score nothing.
#include "aircombat/FlightOnDead.h"

class EnemyDead : public FlightOnDead {
 public:
  int ScoreAdd = 250;
  void OnDead(eng::GameObject* killer) override;
};
