#pragma once
// The fields and the per-frame control operations shared by the flight model
// (FlightSystem) and its stepless twin (AutoFire): roll, pitch and turn rates
// fed by a controller, and the throttle. Angles are degrees; Euler angles
// turn about z, then x, then y (left-handed, y up, z forward).
#include "aircombat/DamageManager.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

class FlightControls : public eng::Component {
 public:
  float Speed = 50;
  float SpeedMax = 60;
  float RotationSpeed = 50;
  float SpeedPitch = 2;
  float SpeedRoll = 3;
  float SpeedYaw = 1;
  float DampingTarget = 10;
  bool AutoPilot = false;
  float MoveSpeed = 10;
  bool SimpleControl = false;
  bool FollowTarget = false;
  eng::Vector3 PositionTarget{0, 0, 0};
  eng::Ref<DamageManager> DamageManage;
  eng::Vector3 positionTarget{0, 0, 0};
  eng::Quaternion mainRot{1, 0, 0, 0};
  float roll = 0;   // degrees per physics step
  float pitch = 0;  // degrees per physics step
  float yaw = 0;    // degrees per physics step
  eng::Vector2 LimitAxisControl{2, 1};  // bounds on the roll and pitch commands
  bool FixedX = false, FixedY = false, FixedZ = false;
  float Mess = 30;
  bool DirectVelocity = true;
  float DampingVelocity = 5;

  void Start() override;

  // Once per frame from the player's controller: x rolls, y pitches.
  void AxisControl(eng::Vector2 axis);
  void TurnControl(float turn);
  // Throttle, 0 to 1; a negative amount changes nothing.
  void SpeedUp(float delta);
  // Full throttle for this frame.
  void SpeedUp();

  template <class T>
  static void Reflect(eng::TypeBuilder<T>& t) {
    using B = FlightControls;
    t.field("Speed", static_cast<float T::*>(&B::Speed));
    t.field("SpeedMax", static_cast<float T::*>(&B::SpeedMax));
    t.field("RotationSpeed", static_cast<float T::*>(&B::RotationSpeed));
    t.field("SpeedPitch", static_cast<float T::*>(&B::SpeedPitch));
    t.field("SpeedRoll", static_cast<float T::*>(&B::SpeedRoll));
    t.field("SpeedYaw", static_cast<float T::*>(&B::SpeedYaw));
    t.field("DampingTarget", static_cast<float T::*>(&B::DampingTarget));
    t.field("AutoPilot", static_cast<bool T::*>(&B::AutoPilot));
    t.field("MoveSpeed", static_cast<float T::*>(&B::MoveSpeed));
    t.field("SimpleControl", static_cast<bool T::*>(&B::SimpleControl));
    t.field("FollowTarget", static_cast<bool T::*>(&B::FollowTarget));
    t.field("PositionTarget", static_cast<eng::Vector3 T::*>(&B::PositionTarget));
    t.field("DamageManage", static_cast<eng::Ref<DamageManager> T::*>(&B::DamageManage));
    t.field("positionTarget", static_cast<eng::Vector3 T::*>(&B::positionTarget));
    t.field("mainRot", static_cast<eng::Quaternion T::*>(&B::mainRot));
    t.field("roll", static_cast<float T::*>(&B::roll));
    t.field("pitch", static_cast<float T::*>(&B::pitch));
    t.field("yaw", static_cast<float T::*>(&B::yaw));
    t.field("LimitAxisControl", static_cast<eng::Vector2 T::*>(&B::LimitAxisControl));
    t.field("FixedX", static_cast<bool T::*>(&B::FixedX));
    t.field("FixedY", static_cast<bool T::*>(&B::FixedY));
    t.field("FixedZ", static_cast<bool T::*>(&B::FixedZ));
    t.field("Mess", static_cast<float T::*>(&B::Mess));
    t.field("DirectVelocity", static_cast<bool T::*>(&B::DirectVelocity));
    t.field("DampingVelocity", static_cast<float T::*>(&B::DampingVelocity));
    t.method("SpeedUp", static_cast<void (B::*)()>(&B::SpeedUp));
  }
};
