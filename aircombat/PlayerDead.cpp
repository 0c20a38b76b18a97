/*
 * Tells the scene's GameManager that the game is over before the inherited death handling runs
 * with the same killer; without a GameManager only the inherited part runs.
 */
#include "aircombat/PlayerDead.h"

#include "aircombat/DamageManager.h"
#include "aircombat/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

DH_COMPONENT(PlayerDead) {
  t.method("OnDead", &PlayerDead::OnDead);
  t.needsOnObject<DamageManager>("a DamageManager");  // which announces the death
  t.needsInScene<GameManager>("a GameManager");
}

void PlayerDead::OnDead(eng::GameObject* killer) {
  if (GameManager* game = eng::FindObjectOfType<GameManager>()) game->GameOver();
  FlightOnDead::OnDead(killer);
}
