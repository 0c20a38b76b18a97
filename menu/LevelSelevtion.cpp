/*
 * Polls the lock keys in the settings and swaps the buttons of each unlocked level, so an unlock
 * written elsewhere shows up without a signal. ShowUnLockBoard keeps the level's number in the
 * static unlockNum and opens the board; the board's button then starts the advert through
 * AdManager, which reads that number when the report comes. The page handlers all go through
 * ShowPage.
 */
#include "menu/LevelSelevtion.h"

#include <array>

#include "core/ObjectLists.h"
#include "core/Progress.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/settings/Settings.h"
#include "menu/AdManager.h"

DH_COMPONENT(LevelSelevtion) {
  t.field("UnlockBoard", &LevelSelevtion::UnlockBoard).required();
  t.field("UnlockButton", &LevelSelevtion::UnlockButton).required();
  t.field("Panel", &LevelSelevtion::Panel).length(3).allSet();
  // Both lists are indexed by level, so entry i of one must belong to the same level as entry i of
  // the other.
  t.field("de_aztec_UnLockedButton", &LevelSelevtion::de_aztec_UnLockedButton).length(18).allSet();
  t.field("de_aztec_LockedButton", &LevelSelevtion::de_aztec_LockedButton).length(18).allSet();
  t.method("ShowUnLockBoard", &LevelSelevtion::ShowUnLockBoard).bound();
  t.method("NextPenal01", &LevelSelevtion::NextPenal01).bound();
  t.method("NextPenal02", &LevelSelevtion::NextPenal02).bound();
  t.method("BackPanal01", &LevelSelevtion::BackPanal01).bound();
  t.method("BackPanal02", &LevelSelevtion::BackPanal02).bound();
  t.method("BackToManuButton", &LevelSelevtion::BackToManuButton).bound();
}

namespace {
// The lock keys are read every frame: build their texts once.
const std::array<std::string, progress::kLevelCount>& LockKeys() {
  static const auto keys = [] {
    std::array<std::string, progress::kLevelCount> k;
    for (int level = 0; level < progress::kLevelCount; ++level) k[level] = progress::LockKey(level);
    return k;
  }();
  return keys;
}
}  // namespace

void LevelSelevtion::Start() {
  // Page 0 is not touched: it stays as the scene has it.
  lists::SetShown(Panel, 1, false);
  lists::SetShown(Panel, 2, false);
  if (eng::Button* b = UnlockButton.get()) {
    // The listener holds a reference instead of a bare this, so a click that comes after this
    // component is gone returns early.
    eng::Ref<LevelSelevtion> self(this);
    b->AddClickListener([self] {
      LevelSelevtion* me = self.get();
      if (!me) return;
      // The board closes first and in any case, even when there is no manager to ask for an
      // advert.
      if (eng::GameObject* board = me->UnlockBoard.get()) board->SetActive(false);
      if (AdManager* ads = AdManager::Instance.get()) ads->Unlock();
    });
  }
}

void LevelSelevtion::Update() { De_Aztec_LevelHandler(); }

void LevelSelevtion::De_Aztec_LevelHandler() {
  const auto& keys = LockKeys();
  for (int level = 0; level < progress::kLevelCount; ++level)
    if (progress::ReadsUnlocked(level, eng::Settings::GetInt(keys[level]))) ShowUnlocked(level);
}

void LevelSelevtion::ShowUnlocked(int level) {
  lists::SetShown(de_aztec_UnLockedButton, level, true);
  lists::SetShown(de_aztec_LockedButton, level, false);
}

void LevelSelevtion::ShowUnLockBoard(std::string num) {
  // Set before the board opens, since its button leads to code that reads this number.
  unlockNum = std::move(num);
  if (eng::GameObject* board = UnlockBoard.get()) board->SetActive(true);
}

void LevelSelevtion::ShowPage(int page) {
  // Hide before show, so exactly one page is up at any moment.
  for (int p = 0; p < 3; ++p)
    if (p != page) lists::SetShown(Panel, p, false);
  lists::SetShown(Panel, page, true);
}

void LevelSelevtion::NextPenal01() { ShowPage(1); }
void LevelSelevtion::NextPenal02() { ShowPage(2); }
void LevelSelevtion::BackPanal01() { ShowPage(0); }
// Back from page 2 leads to page 1, the same page NextPenal01 opens from page 0.
void LevelSelevtion::BackPanal02() { ShowPage(1); }

// Goes back by reloading the current scene, so the panels return to their starting state instead
// of being switched one by one.
void LevelSelevtion::BackToManuButton() { eng::SceneManager::LoadScene(eng::SceneManager::activeSceneIndex()); }
