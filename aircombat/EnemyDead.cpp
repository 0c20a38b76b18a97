/*
 * Credits a kill to the GameManager when the killer named by DamageManager carries a
 * PlayerManager.
 */
#include "aircombat/EnemyDead.h"

#include "aircombat/DamageManager.h"
#include "aircombat/GameManager.h"
#include "aircombat/PlayerManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

DH_COMPONENT(EnemyDead) {
  t.field("ScoreAdd", &EnemyDead::ScoreAdd);
  t.method("OnDead", &EnemyDead::OnDead);
  t.needsOnObject<DamageManager>("a DamageManager");  // which announces the death
  t.needsInScene<GameManager>("a GameManager");
}

void EnemyDead::OnDead(eng::GameObject* killer) {
  // A crash names the object struck as the killer, so flying into a hill ends here.
  if (!killer || !killer->GetComponent<PlayerManager>()) return;
  if (GameManager* game = eng::FindObjectOfType<GameManager>()) {
    game->Score += ScoreAdd;
    game->Killed += 1;
  }
}
