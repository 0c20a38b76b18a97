#pragma once
// Class-wide game values outlive an engine; a test run starts from them as a
// fresh program would.
#include "menu/LevelSelevtion.h"
#include "flight/SliderUpDown.h"
#include "missions/BettryScripts.h"
#include "missions/JustCheckCollision.h"
#include "missions/MissionFaileCoding.h"
#include "missions/OnCollisionShow.h"
#include "missions/RayCastingForDetect.h"
#include "missions/TimeDownTime.h"
#include "missions/_RectScript.h"

inline void ResetClassWideGameState() {
  _RectScript::score = 0;
  RayCastingForDetect::Flage = false;
  RayCastingForDetect::ObjectPicked.clear();
  TimeDownTime::m_leftTime = 0;
  BettryScripts::BettryAmount = 0;
  JustCheckCollision::HealthCount = 0;
  JustCheckCollision::CheckDronHight = false;
  OnCollisionShow::HealthAmount = OnCollisionShow::kFullAmount;
  OnCollisionShow::count = 0;
  MissionFaileCoding::Fail = false;
  SliderUpDown::SliderValueUpDownWorkig = 0;
  LevelSelevtion::unlockNum = "0";
}
