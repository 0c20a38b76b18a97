#pragma once
// The failure trigger: an object let go that lands in it (anything but a drop
// target) fails the mission, once, and the failure is lifted 5 s later. Also
// the fail panel's buttons.
#include "engine/core/Component.h"

class MissionFaileCoding : public eng::Component {
 public:
  static constexpr float kResetAfter = 5.f;

  // A failure was reported and not yet reset.
  static inline bool Fail = false;

  bool isMissionFailed = false;

  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;

  void isMissionFailedInvoke();
  void MissionFailManuButton();
  void RestartButtonMissionFailed();
  void SameFun();
};
