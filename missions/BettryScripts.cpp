#include "missions/BettryScripts.h"

#include <string>

#include "bridge/AndroidTool.h"
#include "core/Progress.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/settings/Settings.h"

DH_COMPONENT(BettryScripts) {
  t.field("BettryText", &BettryScripts::BettryText).required();
  t.method("BettryFullForButton", &BettryScripts::BettryFullForButton).bound();
}

void BettryScripts::Start() {
  BettryAmount = kFull;
  if (eng::Text* label = BettryText.get()) label->text = "ThisBettry: 100";
}

void BettryScripts::Update() {
  eng::Settings::SetFloat(progress::kBettryAmountForPlayerPref, BettryAmount);
  if (!(BettryAmount > 0)) return;
  BettryAmount -= eng::Time::deltaTime();
  // Once empty the label keeps the last whole number it showed.
  if (BettryAmount > 0)
    if (eng::Text* label = BettryText.get()) label->text = std::to_string(static_cast<int>(BettryAmount));
}

void BettryScripts::BettryFullForButton() {
  AndroidTool* bridge = AndroidTool::single();
  if (!bridge) return;
  // Owned by this component: a video watched after the scene is gone refills nothing.
  bridge->CallAdEvent(AndroidToolEnum::VideoClick, AdCallBack(this, [this] {
                        BettryAmount = kFull;
                        if (eng::Text* label = BettryText.get()) label->text = "100";
                      }));
}
