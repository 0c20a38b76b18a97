/*
 * Each physics step settles the wanted heading in mainRot, turns the body towards it and then
 * derives the velocity from the turned rotation, so the order of the three matters. Manual flight
 * builds mainRot from the inherited pitch, yaw and roll; the autopilot builds it from a goal
 * point. When the autopilot has no target to follow, the rotation is left alone and the aircraft
 * flies on along its present nose.
 */
#include "aircombat/FlightSystem.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

DH_COMPONENT(FlightSystem) {
  FlightControls::Reflect(t);
  t.field("WeaponControl", &FlightSystem::WeaponControl);
  t.needsOnObject<eng::Rigidbody>("a Rigidbody");  // it steers the body and sets its mass
}

void FlightSystem::Start() {
  FlightControls::Start();
  WeaponControl = eng::Ref<WeaponController>(GetComponent<WeaponController>());
  body_ = eng::Ref<eng::Rigidbody>(GetComponent<eng::Rigidbody>());
}

void FlightSystem::FixedUpdate() {
  // An empty reference is looked up again; with no body at all the whole step is skipped, the
  // fading of yaw and MoveSpeed included.
  eng::Rigidbody* body = body_.get();
  if (!body) {
    body_ = eng::Ref<eng::Rigidbody>(body = GetComponent<eng::Rigidbody>());
    if (!body) return;
  }
  const float h = eng::Time::deltaTime();
  eng::Transform& t = transform();
  eng::Quaternion rot = t.rotation();
  if (AutoPilot) {
    if (FollowTarget) {
      positionTarget = eng::Lerp(positionTarget, PositionTarget, h * DampingTarget);
      // The goal's direction in the aircraft's own axes; unit length keeps l.x and l.y within -1
      // to 1, which bounds the bank and tip below.
      const eng::Vector3 l = eng::SafeNormalize(t.InverseTransformPoint(positionTarget));
      const eng::Vector3 ahead = positionTarget - t.position();
      // A goal on top of the aircraft gives no heading: keep the last one.
      if (glm::dot(ahead, ahead) > 1e-12f) mainRot = eng::LookRotation(ahead, eng::vec3::up);
      rot = eng::Blend(rot, mainRot, h * RotationSpeed * 0.01f);
      // Bank up to 10 degrees towards a goal on the side, tip the nose up to 2.
      rot = rot * eng::Euler(l.y * -2.f, 0.f, l.x * -10.f);
      body->MoveRotation(rot);
    }
  } else {
    // Multiplying on the right turns about the aircraft's own axes. Normalising keeps rounding
    // errors from building up, as mainRot feeds back into itself each step.
    mainRot = glm::normalize(mainRot * eng::Euler(pitch, yaw, -roll));
    if (SimpleControl && (FixedX || FixedY || FixedZ)) {
      // Fixed angles are eased towards 1 rather than set at once: with h 0.02 the blend covers 4%
      // of the way per step.
      eng::Vector3 e = eng::EulerAngles(mainRot);
      if (FixedX) e.x = 1;
      if (FixedY) e.y = 1;
      if (FixedZ) e.z = 1;
      mainRot = eng::Blend(mainRot, eng::Euler(e), h * 2.f);
    }
    rot = eng::Blend(rot, mainRot, h * RotationSpeed);
    body->MoveRotation(rot);
  }
  const eng::Vector3 target = rot * eng::vec3::forward * (Speed + MoveSpeed);
  // Without DirectVelocity the motion lags behind the nose, so the aircraft slides outwards in a
  // turn.
  body->velocity = DirectVelocity ? target : eng::Lerp(body->velocity, target, h * DampingVelocity);
  yaw = eng::Mathf::Lerp(yaw, 0.f, h);
  // MoveSpeed settles at Speed, and the two are added above, so the cruising speed is twice Speed:
  // 50 gives 100.
  MoveSpeed = eng::Mathf::Lerp(MoveSpeed, Speed, h);
}
