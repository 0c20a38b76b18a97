/*
 * Moves the stored progress on after a win and loads the menu, or loads the running scene again.
 * The menu and next buttons share LeaveWonMission, which writes the unlock key and the selection,
 * while the restart button leaves the stored level alone and just zeroes the delivery count.
 */
#include "missions/MissionCompleteScript.h"

#include <string>

#include "core/Progress.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/settings/Settings.h"
#include "missions/_RectScript.h"

DH_COMPONENT(MissionCompleteScript) {
  t.method("ManuButton", &MissionCompleteScript::ManuButton).bound();
  t.method("NextButton", &MissionCompleteScript::NextButton).bound();
  t.method("RestartButton", &MissionCompleteScript::RestartButton).bound();
}

namespace {
constexpr const char* kMenuScene = "ManuBackUp";
}

int MissionCompleteScript::LeaveWonMission() {
  _RectScript::score = 0;
  // Read before the writes: the unlock key and the next level both derive from the level just won.
  const int level = progress::StoredLevel();
  eng::Settings::SetInt(progress::UnlockKeyAfterWin(level), 1);
  const int next = progress::NextLevelAfterWin(level);
  if (next != level) eng::Settings::SetInt(progress::kLevelSelection, next);
  return next;
}

void MissionCompleteScript::ManuButton() {
  LeaveWonMission();
  eng::SceneManager::LoadScene(kMenuScene);
}

void MissionCompleteScript::NextButton() {
  // Taken first, because LeaveWonMission may overwrite the stored level.
  const int before = progress::StoredLevel();
  const int next = LeaveWonMission();
  if (next != before)
    Debug::Log("LevelSelection : " + std::to_string(next));
  else
    Debug::Log("Last level, LevelSelection stays : " + std::to_string(next));
  eng::SceneManager::LoadScene(kMenuScene);
}

void MissionCompleteScript::RestartButton() {
  eng::SceneManager::LoadScene(eng::SceneManager::activeSceneIndex());
  // The count is static, so loading the scene does not reset it.
  _RectScript::score = 0;
}
