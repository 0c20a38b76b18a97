/*
 * Works the delivery menu in small steps and keeps no state of its own between calls. Each call
 * reads the scene, the active panel and the level buttons afresh, makes at most one click or key
 * write, and returns false until its goal is reached. Choose and Check both go through LeafTo, so
 * the caller has to repeat them over later frames while the pages turn.
 */
#include "autoplay/DeliveryMenu.h"

#include "autoplay/Widgets.h"
#include "core/Progress.h"
#include "engine/core/Engine.h"
#include "engine/settings/Settings.h"
#include "menu/LevelSelevtion.h"

namespace autoplay {

namespace {
constexpr const char* kMenuScene = "ManuBackUp";
}  // namespace

bool DeliveryMenu::InMenu() { return eng::SceneManager::activeSceneName() == kMenuScene; }

bool DeliveryMenu::Play(Pilot& pilot) {
  if (!InMenu()) return false;
  eng::Button* play = ButtonBoundTo("PlayBtn");
  return play && pilot.input().Click(play, "the menu's play button");
}

bool DeliveryMenu::LeafTo(Pilot& pilot, int lv) {
  LevelSelevtion* pages = eng::FindObjectOfType<LevelSelevtion>();
  // A negative level becomes a huge size_t in this cast, so the one comparison refuses both ends
  // of the range.
  if (!pages || static_cast<std::size_t>(lv) >= pages->de_aztec_UnLockedButton.size()) {
    pilot.Fail("the menu has no level pages with a button for level " + std::to_string(lv));
    return false;
  }
  eng::GameObject* slot = pages->de_aztec_UnLockedButton[lv].get();
  int page = -1, shown = -1;
  for (std::size_t p = 0; p < pages->Panel.size(); ++p) {
    eng::GameObject* go = pages->Panel[p].get();
    if (!go) continue;
    if (slot && IsUnder(&slot->transform(), go)) page = static_cast<int>(p);
    if (go->activeInHierarchy()) shown = static_cast<int>(p);
  }
  if (page < 0) {
    pilot.Fail("no level page holds level " + std::to_string(lv));
    return false;
  }
  if (shown == page) return true;
  if (shown < 0) return false;  // the level choice panel is not up yet
  // The handler depends on the page being left. Going from panel 0 to panel 2 clicks NextPenal01,
  // then NextPenal02 once a later call finds panel 1 active. The result stays false even after a
  // click, since the new page has yet to be seen.
  const char* method = shown < page ? (shown == 0 ? "NextPenal01" : "NextPenal02")
                                    : (shown == 2 ? "BackPanal02" : "BackPanal01");
  if (eng::Button* b = ButtonBoundTo(method)) pilot.input().Click(b, std::string("the page button ") + method);
  return false;
}

bool DeliveryMenu::Choose(Pilot& pilot, int level) {
  if (!InMenu()) return false;
  if (!LeafTo(pilot, level)) return false;
  // LeafTo has just returned true, so the pages exist and the index lies within
  // de_aztec_UnLockedButton.
  LevelSelevtion* pages = eng::FindObjectOfType<LevelSelevtion>();
  const std::size_t i = static_cast<std::size_t>(level);
  if (!ShownAt(pages->de_aztec_UnLockedButton, i)) {
    if (ShownAt(pages->de_aztec_LockedButton, i)) {
      // Locked on this store: open it the way a developer does, through its
      // store key, and let the page show it from the next frame.
      const std::string key = progress::LockKey(level);
      pilot.Say("level " + std::to_string(level) + " is locked: unlocking it through its store key \"" + key +
                "\" (the development shortcut)");
      eng::Settings::SetInt(key, 1);
      pilot.input().Wait(1);
    }
    return false;
  }
  return pilot.input().Click(ButtonOn(pages->de_aztec_UnLockedButton[i]),
                             "the button of level " + std::to_string(level));
}

bool DeliveryMenu::Check(Pilot& pilot, int level) {
  if (!InMenu()) return false;
  const int next = progress::NextLevelAfterWin(level);
  // The same level coming back marks the last one: there is no next button to look for, so the
  // stored key is only logged.
  if (next == level) {
    pilot.Say("back in the menu after the last level; \"" + progress::UnlockKeyAfterWin(level) + "\" is " +
              std::to_string(eng::Settings::GetInt(progress::UnlockKeyAfterWin(level))));
    return true;
  }
  LevelSelevtion* pages = eng::FindObjectOfType<LevelSelevtion>();
  if (!pages) return false;
  if (!ShownAt(pages->Panel, 0) && !ShownAt(pages->Panel, 1) && !ShownAt(pages->Panel, 2)) {
    // The main panel first: its play button opens the level pages.
    if (eng::Button* play = ButtonBoundTo("PlayBtn")) pilot.input().Click(play, "the menu's play button");
    return false;
  }
  if (!LeafTo(pilot, next)) return false;
  const std::size_t i = static_cast<std::size_t>(next);
  if (ShownAt(pages->de_aztec_UnLockedButton, i)) {
    pilot.Say("back in the menu: level " + std::to_string(next) + " is open (\"LevelSelection\" is " +
              std::to_string(eng::Settings::GetInt(progress::kLevelSelection)) + ")");
    return true;
  }
  // Reached only with the right page on screen, so a single look decides and there is no retry.
  pilot.Fail("level " + std::to_string(next) + " is still locked after the win");
  return false;
}

}  // namespace autoplay
