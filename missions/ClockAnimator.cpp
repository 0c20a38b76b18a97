#include "missions/ClockAnimator.h"

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

DH_COMPONENT(ClockAnimator) {
  t.field("hours", &ClockAnimator::hours).required();
  t.field("minutes", &ClockAnimator::minutes).required();
  t.field("seconds", &ClockAnimator::seconds).required();
}

void ClockAnimator::Turn(const eng::Ref<eng::Transform>& hand, float degrees, Shown& shown) {
  eng::Transform* t = hand.get();
  if (!t) return;
  // A hand that still shows this angle is left alone: it has not moved.
  if (degrees == shown.degrees && t->localRotation() == shown.rotation) return;
  t->SetLocalRotation(eng::Euler(0.f, 0.f, degrees));
  shown.degrees = degrees;
  shown.rotation = t->localRotation();
}

void ClockAnimator::Update() {
  const eng::LocalDateTime now = eng::Time::Now();
  // Whole hours: the hour hand jumps once an hour.
  Turn(hours, static_cast<float>(now.hour) * hoursToDegrees, shown_[0]);
  Turn(minutes, static_cast<float>(now.minute) * minutesToDegrees, shown_[1]);
  Turn(seconds, static_cast<float>(now.second) * secondsToDegrees, shown_[2]);
}
