/*
 * Draws one of three screens on each OnGUI call, picked by Mode. The screens themselves set the
 * player's Active flag at every draw, so code that changes Mode need not touch the controls. The
 * pause screen also stops time, and its buttons start it again. The player is looked up at the
 * start and again during play whenever the reference is empty.
 */
#include "aircombat/GameUI.h"

#include <cmath>
#include <string>

#include "aircombat/DamageManager.h"
#include "aircombat/MouseLock.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/GUI.h"

DH_COMPONENT(GameUI) {
  t.field("skin", &GameUI::skin);
  t.field("Logo", &GameUI::Logo).required();
  t.field("Mode", &GameUI::Mode);
  t.field("game", &GameUI::game);
  t.field("play", &GameUI::play);
  t.field("weapon", &GameUI::weapon);
  t.needsInScene<GameManager>("a GameManager");
  t.needsInScene<PlayerController>("the player's controls (a PlayerController)");
}

// The weapon list is taken from the player's own object; if no player is found, weapon keeps its
// former value.
void GameUI::FindPlayer() {
  play = eng::Ref<PlayerController>(eng::FindObjectOfType<PlayerController>());
  if (PlayerController* p = play.get()) weapon = eng::Ref<WeaponController>(p->GetComponent<WeaponController>());
}

void GameUI::Start() {
  if (game.empty()) game = eng::Ref<GameManager>(eng::FindObjectOfType<GameManager>());
  FindPlayer();
}

void GameUI::OnGUI() {
  if (skin) eng::GUI::SetSkin(skin);
  int W = eng::Screen::width(), H = eng::Screen::height();
  // A Mode outside the three known values draws nothing.
  switch (Mode) {
    case kPlaying: Playing(W, H); break;
    case kGameOver: DrawScreen(W, H, "Game Over", false); break;
    case kPaused: DrawScreen(W, H, "Pause", true); break;
    default: break;
  }
}

void GameUI::Playing(int W, int H) {
  if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) Mode = kPaused;  // the pause screen shows from the next draw
  PlayerController* p = play.get();
  // Without a player, search again at each draw; the figures appear from the draw after one is
  // found.
  if (!p) {
    FindPlayer();
    return;
  }
  // Undoes the false set by DrawScreen, which is how the controls come back after Resume.
  p->Active = true;
  // A reference into the shared skin: alignment and size outlast this call, so each group of
  // labels sets what it needs first.
  eng::GUIStyle& label = eng::GUI::skin().label;
  GameManager* g = game.get();
  label.alignment = eng::TextAnchor::UpperLeft;
  label.fontSize = 30;
  eng::GUI::Label({20, 20, 200, 50}, "Kills " + std::to_string(g ? g->Killed : 0));
  eng::GUI::Label({20, 60, 200, 50}, "Score " + std::to_string(g ? g->Score : 0));
  label.alignment = eng::TextAnchor::UpperRight;
  auto* damage = p->GetComponent<DamageManager>();
  eng::GUI::Label({static_cast<float>(W - 220), 20, 200, 50}, "ARMOR " + std::to_string(damage ? damage->HP : 0));
  label.fontSize = 16;
  WeaponLauncher* gun = nullptr;
  if (WeaponController* w = weapon.get()) gun = w->GetCurrentWeapon();
  if (gun) {
    if (gun->Icon) eng::GUI::DrawTexture({static_cast<float>(W - 100), static_cast<float>(H - 100), 80, 80}, gun->Icon);
    label.alignment = eng::TextAnchor::UpperRight;
    eng::Rect ammo{static_cast<float>(W - 230), static_cast<float>(H - 120), 200, 30};
    // An empty weapon that is reloading shows its progress: a ReloadingProcess of 0.25 reads 75%.
    // Otherwise the count is shown, 0 included. With InfinityAmmo neither appears.
    if (gun->Ammo < 1 && gun->ReloadingProcess > 0) {
      if (!gun->InfinityAmmo)
        eng::GUI::Label(ammo, "Reloading " +
                                  std::to_string(static_cast<int>(std::floor((1 - gun->ReloadingProcess) * 100))) + "%");
    } else if (!gun->InfinityAmmo) {
      eng::GUI::Label(ammo, std::to_string(gun->Ammo));
    }
  }
  label.alignment = eng::TextAnchor::UpperLeft;
  label.wordWrap = false;  // one line, even where it runs past its rectangle
  eng::GUI::Label({20, static_cast<float>(H - 50), 250, 30}, "R Mouse : Switch Guns C : Change Camera");
}

// Runs at every draw while its screen is up; paused decides whether time stops and which pair of
// buttons is offered.
void GameUI::DrawScreen(int W, int H, const char* title, bool paused) {
  if (PlayerController* p = play.get()) p->Active = false;
  MouseLock::MouseLocked(false);
  // Repeated at each draw, so a button that restarts time must also leave kPaused, or the next
  // draw would stop it again.
  if (paused) eng::Time::SetTimeScale(0);
  // The battle goes on behind a dimmed screen, so the title and buttons read.
  eng::GUI::SetColor({1, 1, 1, 0.55f});
  eng::GUI::Box({0, 0, static_cast<float>(W), static_cast<float>(H)}, "");
  // Back to full opacity, or the title, logo and buttons would be as faint as the box.
  eng::GUI::SetColor(eng::Color::white());
  eng::GUIStyle& label = eng::GUI::skin().label;
  label.alignment = eng::TextAnchor::MiddleCenter;
  label.fontSize = 30;
  eng::GUI::Label({0, static_cast<float>(H / 2 + 10), static_cast<float>(W), 30}, title);
  // Centred across, with its top 150 pixels above the middle: on an 800-pixel-wide screen a logo
  // 200 wide starts at x 300.
  if (const eng::Picture* logo = Logo.get())
    eng::GUI::DrawTexture({static_cast<float>(W / 2 - logo->width / 2), static_cast<float>(H / 2 - 150),
                           static_cast<float>(logo->width), static_cast<float>(logo->height)},
                          logo);
  eng::Rect first{static_cast<float>(W / 2 - 150), static_cast<float>(H / 2 + 50), 300, 40};
  eng::Rect second{static_cast<float>(W / 2 - 150), static_cast<float>(H / 2 + 100), 300, 40};
  if (paused) {
    if (eng::GUI::Button(first, "Resume")) {
      Mode = kPlaying;
      eng::Time::SetTimeScale(1);
    }
    if (eng::GUI::Button(second, "Main menu")) {
      // The time scale is set through the engine, not kept in this object, so it is put back to 1
      // before the menu scene is asked for.
      eng::Time::SetTimeScale(1);
      Mode = kPlaying;
      eng::SceneManager::LoadScene("Mainmenu");
    }
  } else {
    // Loading the active scene by its own name starts the battle afresh. Time needs no resetting
    // here, as this screen did not stop it.
    if (eng::GUI::Button(first, "Restart")) eng::SceneManager::LoadScene(eng::SceneManager::activeSceneName());
    if (eng::GUI::Button(second, "Main menu")) eng::SceneManager::LoadScene("Mainmenu");
  }
}
