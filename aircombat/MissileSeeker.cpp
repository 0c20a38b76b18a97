/*
 * Steers a missile by rewriting its body's velocity along the nose at each physics step. The
 * negative values of speed_ are start-up states, run through once after each enabling, before it
 * holds a real speed.
 */
#include "aircombat/MissileSeeker.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

DH_COMPONENT(MissileSeeker) {
  t.base<WeaponBase>();
  t.field("Speed", &MissileSeeker::Speed);
  t.field("Acceleration", &MissileSeeker::Acceleration);
  t.field("TurnRate", &MissileSeeker::TurnRate);
  t.needsOnObject<eng::Rigidbody>("a Rigidbody");  // it steers the body
}

void MissileSeeker::OnEnable() {
  speed_ = -1;
  body_ = eng::Ref<eng::Rigidbody>(GetComponent<eng::Rigidbody>());
}

void MissileSeeker::FixedUpdate() {
  eng::Rigidbody* body = body_.get();
  if (!body) return;
  const float h = eng::Time::deltaTime();
  eng::Transform& t = transform();
  // The launcher's push lands in the first physics step: steer from the next.
  if (speed_ == -1) {
    speed_ = -2;
    return;
  }
  // Guidance starts from the speed the body has now, the launch push included.
  if (speed_ < 0) speed_ = glm::length(body->velocity);
  // Nears Speed from either side without overshooting: with the defaults and h 0.02 a step is 2.4,
  // so 179 becomes 180 and 200 becomes 197.6.
  speed_ = speed_ < Speed ? std::min(Speed, speed_ + Acceleration * h) : std::max(Speed, speed_ - Acceleration * h);
  if (eng::GameObject* target = Target.get()) {
    const eng::Vector3 to = target->transform().position() - t.position();
    // A target at the missile's own position gives no direction, so the nose is kept. The default
    // TurnRate allows 1.6 degrees in a step of 0.02.
    if (glm::dot(to, to) > 1e-6f) t.SetRotation(eng::TurnTowards(t.rotation(), eng::LookRotation(to), TurnRate * h));
  }
  body->velocity = t.forward() * speed_;
}
