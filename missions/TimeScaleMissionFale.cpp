/*
 * Decides the mission's outcome every frame from static values of other components: the delivery
 * count, the time left, the health and BettryAmount. These numbers are tested first and the Fail
 * flag of MissionFaileCoding last. An outcome sets the panels again each frame, while isShown
 * limits the bridge call to the first outcome after Start.
 */
#include "missions/TimeScaleMissionFale.h"

#include "bridge/AndroidTool.h"
#include "core/ObjectLists.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "missions/BettryScripts.h"
#include "missions/JustCheckCollision.h"
#include "missions/MissionFaileCoding.h"
#include "missions/TimeDownTime.h"
#include "missions/_RectScript.h"

DH_COMPONENT(TimeScaleMissionFale) {
  t.field("TwoObject", &TimeScaleMissionFale::TwoObject).length(9).allSet();
  t.field("isShown", &TimeScaleMissionFale::isShown);
  t.method("HealthFullForButton", &TimeScaleMissionFale::HealthFullForButton).bound();
}

namespace {
constexpr int kFailPanel = 0;
constexpr int kWinPanel = 1;
}  // namespace

void TimeScaleMissionFale::Start() {
  isShown = false;
  // Static, so a failure left by the former mission could otherwise open the panel in the first
  // Update.
  MissionFaileCoding::Fail = false;
  lists::SetShown(TwoObject, kFailPanel, false);
  lists::SetShown(TwoObject, kWinPanel, false);
}

void TimeScaleMissionFale::AdvertOnce(const char* line) {
  if (isShown) return;
  isShown = true;
  Debug::Log(line);
  if (AndroidTool* bridge = AndroidTool::single()) bridge->Ad2Func();
}

// Entry 5 stays up when the failure comes from the Fail flag alone.
void TimeScaleMissionFale::HidePlayInterface(bool includingFive) {
  lists::SetShown(TwoObject, 2, false);
  if (includingFive) lists::SetShown(TwoObject, 5, false);
  for (int i = 6; i <= 8; ++i) lists::SetShown(TwoObject, i, false);
}

void TimeScaleMissionFale::Update() {
  const int S = _RectScript::score;
  const float T = TimeDownTime::m_leftTime;
  const int H = JustCheckCollision::HealthCount;
  const float B = BettryScripts::BettryAmount;

  // Without a delivery one exhausted value is enough: T = -0.1 fails even with H = 60, while T = 0
  // does not yet. Writing !(B > 0) also counts a NaN as empty.
  if (S == 0 && (T < 0 || H < 1 || !(B > 0))) {
    Debug::Log("InUpdate Mission fail");
    lists::SetShown(TwoObject, kFailPanel, true);
    lists::SetShown(TwoObject, kWinPanel, false);
    HidePlayInterface(true);
    AdvertOnce("展示");
  } else if (S != 0 && (T > 0 || H >= 1 || B > 0)) {
    Debug::Log("InUpdate Mission Comp");
    lists::SetShown(TwoObject, kWinPanel, true);
    lists::SetShown(TwoObject, kFailPanel, false);
    HidePlayInterface(true);
    AdvertOnce("胜利");
  } else if (MissionFaileCoding::Fail) {
    Debug::Log("your Mission have been failed But panel is Not On");
    AdvertOnce("展示");
    lists::SetShown(TwoObject, kFailPanel, true);
    lists::SetShown(TwoObject, kWinPanel, false);
    HidePlayInterface(false);
  }
}

// Refills the value that Update tests; the panels are left as they are.
void TimeScaleMissionFale::HealthFullForButton() { JustCheckCollision::HealthCount = JustCheckCollision::kFullHealth; }
