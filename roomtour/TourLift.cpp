/*
 * Reads the climb controls each frame and moves the object vertically within its two height
 * limits.
 */
#include "roomtour/TourLift.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "roomtour/kontroller.h"

DH_COMPONENT(TourLift) {
  t.field("speed", &TourLift::speed);
  t.field("lowest", &TourLift::lowest);
  t.field("highest", &TourLift::highest);
  t.needsOnObject<kontroller>("the drone controller");
}

float TourLift::Input() {
  using eng::Input::GetKey;
  float v = eng::Input::GetDeviceAxis("bty") + eng::Input::GetVirtualAxis("Vertical2");
  if (GetKey(eng::KeyCode::G) || GetKey(eng::KeyCode::JoystickButton0)) v += 1;
  if (GetKey(eng::KeyCode::B) || GetKey(eng::KeyCode::JoystickButton1)) v -= 1;
  // Sources add up before the limit: a held up key plus an axis at 0.5 gives 1.5, cut to 1. Up and
  // down keys together cancel out.
  return std::clamp(v, -1.f, 1.f);
}

void TourLift::Update() {
  kontroller* drone = drone_.get();
  // The controller is looked up only while the kept reference is empty. If none is found, the
  // climb is not held back by can_play.
  if (!drone && (drone = GetComponent<kontroller>())) drone_ = eng::Ref<kontroller>(drone);
  if (drone && !drone->can_play) return;
  const float v = Input();
  if (std::fabs(v) < 0.1f) return;
  eng::Vector3 p = transform().position();
  // At 15.59 with full input, a 0.02 s frame would reach 15.62 and stops at 15.6.
  p.y = std::clamp(p.y + v * speed * eng::Time::deltaTime(), lowest, highest);
  transform().SetPosition(p);
}
