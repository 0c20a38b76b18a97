#pragma once
// The arcade flight model of an aircraft: it keeps a desired orientation
// (mainRot), turns the body towards it and sets the body's velocity along the
// nose at Speed + MoveSpeed, once per physics step. No lift, drag or gravity:
// the aircraft goes where its nose points. Manual (AutoPilot false) it turns
// by the rates its controller feeds; on autopilot it steers at a smoothed
// goal point and banks into the turn.
#include "aircombat/FlightControls.h"
#include "aircombat/WeaponController.h"
#include "engine/physics/Rigidbody.h"

class FlightSystem final : public FlightControls {
 public:
  eng::Ref<WeaponController> WeaponControl;

  void Start() override;
  void FixedUpdate() override;

 private:
  eng::Ref<eng::Rigidbody> body_;
};
