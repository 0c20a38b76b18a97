#include "missions/FailReasonText.h"

#include "engine/core/Registry.h"
#include "missions/BettryScripts.h"
#include "missions/JustCheckCollision.h"
#include "missions/MissionFaileCoding.h"
#include "missions/TimeDownTime.h"

DH_COMPONENT(FailReasonText) {
  t.field("label", &FailReasonText::label).required();
  t.field("timeText", &FailReasonText::timeText);
  t.field("batteryText", &FailReasonText::batteryText);
  t.field("healthText", &FailReasonText::healthText);
  t.field("droppedText", &FailReasonText::droppedText);
}

std::string FailReasonText::Reason() const {
  // In the order the outcome monitor tests them.
  if (TimeDownTime::m_leftTime < 0) return timeText;
  if (JustCheckCollision::HealthCount < 1) return healthText;
  if (!(BettryScripts::BettryAmount > 0)) return batteryText;
  if (MissionFaileCoding::Fail) return droppedText;
  return {};
}

void FailReasonText::Update() {
  eng::Text* t = label.get();
  if (!t) return;
  // A refill after the failure leaves the reason it was shown for.
  if (std::string why = Reason(); !why.empty()) t->text = why;
}
