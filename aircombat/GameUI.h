#pragma once
// The air-combat display: kills, score, armour, weapon and ammunition while
// playing; the pause screen (Escape) and the game-over screen, each with its
// buttons. It switches the player's controls off outside play.
#include "aircombat/GameManager.h"
#include "aircombat/PlayerController.h"
#include "aircombat/WeaponController.h"
#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/core/Ref.h"
#include "engine/ui/GUIStyle.h"
#include "engine/ui/Picture.h"

class GameUI : public eng::Component {
 public:
  eng::Asset<eng::GUISkin> skin;
  eng::Asset<eng::Picture> Logo;
  int Mode = 0;  // 0 playing, 1 game over, 2 paused
  eng::Ref<GameManager> game;
  eng::Ref<PlayerController> play;
  eng::Ref<WeaponController> weapon;

  void Start() override;
  void OnGUI() override;

  static constexpr int kPlaying = 0, kGameOver = 1, kPaused = 2;

 private:
  void FindPlayer();
  void Playing(int W, int H);
  void DrawScreen(int W, int H, const char* title, bool paused);
};
