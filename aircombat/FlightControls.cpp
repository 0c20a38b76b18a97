/*
 * Turns a controller's input into turn rates and a throttle speed, eased over time; it sets the
 * values but moves nothing itself.
 */
#include "aircombat/FlightControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

void FlightControls::Start() {
  DamageManage = eng::Ref<DamageManager>(GetComponent<DamageManager>());
  mainRot = transform().rotation();
  if (auto* body = GetComponent<eng::Rigidbody>()) body->mass = Mess;
}

void FlightControls::AxisControl(eng::Vector2 axis) {
  // Simple control widens the pitch bound to the roll bound, for good.
  if (SimpleControl) LimitAxisControl.y = LimitAxisControl.x;
  const float dt = eng::Time::deltaTime();
  // The command is clamped, scaled, then approached gradually: an input of 5 is cut to 2, giving a
  // goal of 6 at SpeedRoll 3, and a frame of 0.02 seconds takes roll from 0 to 0.12.
  roll = eng::Mathf::Lerp(roll, eng::Mathf::Clamp(axis.x, -LimitAxisControl.x, LimitAxisControl.x) * SpeedRoll, dt);
  pitch = eng::Mathf::Lerp(pitch, eng::Mathf::Clamp(axis.y, -LimitAxisControl.y, LimitAxisControl.y) * SpeedPitch, dt);
}

// Adds to yaw without a bound or a pull back to zero, unlike roll and pitch.
void FlightControls::TurnControl(float turn) { yaw += eng::Time::deltaTime() * turn * SpeedYaw; }

void FlightControls::SpeedUp(float delta) {
  if (delta >= 0) MoveSpeed = eng::Mathf::Lerp(MoveSpeed, SpeedMax, delta * 10 * eng::Time::deltaTime());
}

void FlightControls::SpeedUp() { MoveSpeed = eng::Mathf::Lerp(MoveSpeed, SpeedMax, eng::Time::deltaTime() * 10); }
