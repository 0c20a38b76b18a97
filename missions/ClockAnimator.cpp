#include "missions/ClockAnimator.h"

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

DH_COMPONENT(ClockAnimator) {
  t.field("hours", &ClockAnimator::hours);
  t.field("minutes", &ClockAnimator::minutes);
  t.field("seconds", &ClockAnimator::seconds);
}

namespace {
void Turn(const eng::Ref<eng::Transform>& hand, float degrees) {
  if (eng::Transform* t = hand.get()) t->SetLocalRotation(eng::Euler(0.f, 0.f, degrees));
}
}  // namespace

void ClockAnimator::Update() {
  const eng::LocalDateTime now = eng::Time::Now();
  // Whole hours: the hour hand jumps once an hour.
  Turn(hours, static_cast<float>(now.hour) * hoursToDegrees);
  Turn(minutes, static_cast<float>(now.minute) * minutesToDegrees);
  Turn(seconds, static_cast<float>(now.second) * secondsToDegrees);
}
