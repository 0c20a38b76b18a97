#pragma once
// The player's aircraft going down ends the game.
#include "aircombat/FlightOnDead.h"

class PlayerDead : public FlightOnDead {
 public:
  void OnDead(eng::GameObject* killer) override;
};
