#pragma once
// The flight model's controls without its physics step: a controller may
// feed it roll, pitch, turn and throttle, and reach the weapon switch
// through it, but nothing here moves a body.
#include "aircombat/FlightControls.h"
#include "aircombat/WeponSwitch.h"

class AutoFire final : public FlightControls {
 public:
  eng::Ref<WeponSwitch> WeponSwitching;

  void Start() override;
};
