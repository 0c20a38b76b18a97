#include "aircombat/PlayerDead.h"

#include "aircombat/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

DH_COMPONENT(PlayerDead) {
  t.method("OnDead", &PlayerDead::OnDead);
}

void PlayerDead::OnDead(eng::GameObject* killer) {
  if (GameManager* game = eng::FindObjectOfType<GameManager>()) game->GameOver();
  FlightOnDead::OnDead(killer);
}
