/*
 * Advances one delivery run as a state machine, one Update per frame. Menu stages repeat their
 * DeliveryMenu call until it reports success, while the mission stages share MissionStep, which
 * reads the game's static score and counters and leaves the flying to flight_. Stage changes go
 * through SetStage because it also restarts the clock for the stage timeout. The flight reports a
 * new leg only through its change counter, which MissionStep compares with the last value it saw.
 */
#include "autoplay/AutoPilot.h"

#include <cstdio>

#include "autoplay/DeliveryMenu.h"
#include "autoplay/LogNumbers.h"
#include "autoplay/Widgets.h"
#include "core/Progress.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "menu/Main_Manu_Script.h"
#include "missions/BettryScripts.h"
#include "missions/JustCheckCollision.h"
#include "missions/TimeDownTime.h"
#include "missions/TimeScaleMissionFale.h"
#include "missions/_RectScript.h"

DH_COMPONENT(AutoPilot) {
  t.base<Pilot>();
  t.field("level", &AutoPilot::level);
  t.method("PlayLevel", &AutoPilot::PlayLevel);
}

namespace {

using autoplay::DeliveryFlight;
using autoplay::DeliveryMenu;

using autoplay::Fmt;

const char* StageName(AutoPilot::Stage s) {
  switch (s) {
    case AutoPilot::Stage::Menu: return "waiting for the menu";
    case AutoPilot::Stage::ChooseLevel: return "choosing the level";
    case AutoPilot::Stage::Loading: return "waiting for the mission";
    case AutoPilot::Stage::ToObject: return "flying to the object";
    case AutoPilot::Stage::Carry: return "carrying the object";
    case AutoPilot::Stage::Drop: return "dropping the object";
    case AutoPilot::Stage::Won: return "leaving the won mission";
    case AutoPilot::Stage::Check: return "looking at the menu";
    case AutoPilot::Stage::Done: return "done";
    case AutoPilot::Stage::Failed: return "failed";
  }
  return "";
}

AutoPilot::Stage StageOf(DeliveryFlight::Leg leg) {
  switch (leg) {
    case DeliveryFlight::Leg::ToObject: return AutoPilot::Stage::ToObject;
    case DeliveryFlight::Leg::Carry: return AutoPilot::Stage::Carry;
    case DeliveryFlight::Leg::Drop: return AutoPilot::Stage::Drop;
  }
  return AutoPilot::Stage::ToObject;
}

bool InMission() { return eng::SceneManager::activeSceneName() == Main_Manu_Script::missionScene; }

}  // namespace

// Takes effect cleanly only before the first Update, which checks the level; later stages read the
// field again without checking it.
void AutoPilot::PlayLevel(int l) { level = l; }

void AutoPilot::SetStage(Stage s) {
  stage_ = s;
  stageStart_ = eng::Time::unscaledTime();
}

void AutoPilot::Update() {
  if (finished()) return;
  // Start-up waits for the first Update, so a level set by PlayLevel right after the component was
  // created still counts.
  if (!started_) {
    started_ = true;
    // Must come before any use of the level as an index: the log line below and
    // DeliveryFlight::Find both index LevelTable with it unchecked.
    if (!progress::IsLevel(level)) {
      Fail("there is no level " + std::to_string(level) + " (levels are 0 to " +
           std::to_string(progress::kLastLevel) + ")");
      return;
    }
    Say("playing level " + std::to_string(level) + ": carry \"" + progress::LevelTable()[level].objectName +
        "\" to its target");
    SetStage(Stage::Menu);
  }
  if (!BeginFrame()) return;
  if (eng::Time::unscaledTime() - stageStart_ > kStageTimeout) {
    Fail(std::string("no progress for ") + Fmt(kStageTimeout, 0) + " s while " + StageName(stage_));
    return;
  }
  switch (stage_) {
    case Stage::Menu:
      if (DeliveryMenu::Play(*this)) SetStage(Stage::ChooseLevel);
      break;
    case Stage::ChooseLevel:
      if (DeliveryMenu::Choose(*this, level)) SetStage(Stage::Loading);
      break;
    case Stage::Loading:
      if (InMission() && flight_.Find(level, *this)) {
        // Find has already begun the first leg, so its count is taken over here; otherwise
        // MissionStep would see a change and restart the stage clock.
        legChanges_ = flight_.legChanges();
        SetStage(StageOf(flight_.leg()));
      }
      break;
    case Stage::ToObject:
    case Stage::Carry:
    case Stage::Drop:
    case Stage::Won: MissionStep(); break;
    case Stage::Check:
      if (DeliveryMenu::Check(*this, level)) Finish();
      break;
    case Stage::Done:
    case Stage::Failed: break;
  }
}

void AutoPilot::MissionStep() {
  // Leaving the mission scene is expected only after a win. In the other mission stages nothing
  // happens here, and the stage timeout ends the run.
  if (!InMission()) {
    if (stage_ == Stage::Won && DeliveryMenu::InMenu()) SetStage(Stage::Check);
    return;
  }
  // The score is tested before the failure panel, so a delivery counts as won even if both show in
  // the same frame. The counters are copied now because the statics may move on afterwards.
  if (stage_ != Stage::Won && _RectScript::score >= 1) {
    won_ = true;
    secondsLeftAtWin_ = TimeDownTime::m_leftTime;
    batteryAtWin_ = BettryScripts::BettryAmount;
    healthAtWin_ = JustCheckCollision::HealthCount;
    input().ReleaseAll();
    Say("delivered with " + Fmt(secondsLeftAtWin_) + " s left on the countdown, battery " + Fmt(batteryAtWin_, 0) +
        ", health " + std::to_string(healthAtWin_));
    SetStage(Stage::Won);
    return;
  }
  if (TimeScaleMissionFale* outcome = eng::FindObjectOfType<TimeScaleMissionFale>();
      outcome && stage_ != Stage::Won && autoplay::ShownAt(outcome->TwoObject, 0)) {
    Fail("the mission failed (countdown " + Fmt(TimeDownTime::m_leftTime) + " s, battery " +
         Fmt(BettryScripts::BettryAmount, 0) + ", health " + std::to_string(JustCheckCollision::HealthCount) + ")");
    return;
  }
  if (!flight_.Alive(*this)) return;
  if (stage_ == Stage::Won) {
    if (eng::Button* next = autoplay::ButtonBoundTo("NextButton", "MissionCompleteScript"))
      input().Click(next, "the win panel's next button");
    return;
  }
  if (!flight_.Step(*this)) return;
  // Each new leg gets its own 90 seconds. For example, a missed drop takes the count from 3 to 4
  // and puts the stage back to ToObject with a fresh clock.
  if (flight_.legChanges() != legChanges_) {
    legChanges_ = flight_.legChanges();
    SetStage(StageOf(flight_.leg()));
  }
}
