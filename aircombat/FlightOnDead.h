#pragma once
// The answer of an aircraft to its own death ("OnDead", the killer or null);
// the base does nothing. EnemyDead scores the player's kills, PlayerDead ends
// the game.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class FlightOnDead : public eng::Component {
 public:
  virtual void OnDead(eng::GameObject* killer) {}
};
