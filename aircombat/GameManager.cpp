/*
 * Keeps the kill and score counts, zeroed at the scene's start, and ends the game by changing the
 * display's Mode.
 */
#include "aircombat/GameManager.h"

#include "aircombat/GameUI.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

DH_COMPONENT(GameManager) {
  t.field("Score", &GameManager::Score);
  t.field("Killed", &GameManager::Killed);
  t.method("GameOver", &GameManager::GameOver);
  t.needsInScene<GameUI>("a GameUI");  // it shows the game-over screen
}

void GameManager::Start() {
  Score = 0;
  Killed = 0;
}

// Each call counts as one kill, whatever the score, even 0.
void GameManager::AddScore(int score) {
  Score += score;
  Killed += 1;
}

void GameManager::GameOver() {
  if (GameUI* ui = eng::FindObjectOfType<GameUI>()) ui->Mode = 1;
}
