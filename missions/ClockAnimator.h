#pragma once
// The wall clock of the house shows the device's local time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class ClockAnimator : public eng::Component {
 public:
  static constexpr float hoursToDegrees = 30.f;
  static constexpr float minutesToDegrees = 6.f;
  static constexpr float secondsToDegrees = 6.f;

  eng::Ref<eng::Transform> hours, minutes, seconds;

  void Update() override;

 private:
  // What each hand was last given, and the rotation it then held.
  struct Shown {
    float degrees = -1.f;
    eng::Quaternion rotation{0, 0, 0, 0};
  };
  Shown shown_[3];
  static void Turn(const eng::Ref<eng::Transform>& hand, float degrees, Shown& shown);
};
