/*
 * Pushes and twists the object's rigid body once in Start, with amounts that are registered as
 * settings.
 */
#include "flight/AddForce.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody.h"

DH_COMPONENT(AddForce) {
  t.field("Force", &AddForce::Force);
  t.field("RandomForce", &AddForce::RandomForce);
  t.field("TurqueForce", &AddForce::TurqueForce);
  t.field("RandomTurque", &AddForce::RandomTurque);
}

namespace {
eng::Vector3 Randomised(eng::Vector3 v) {
  // A component of -3 gives the range -3 to 3, so the stored sign does not matter.
  for (int i = 0; i < 3; ++i) {
    const float m = std::fabs(v[i]);
    v[i] = eng::Random::Range(-m, m);
  }
  return v;
}
}  // namespace

void AddForce::Start() {
  eng::Rigidbody* body = GetComponent<eng::Rigidbody>();
  if (!body) return;
  // The drawn value replaces the stored setting.
  if (RandomForce) Force = Randomised(Force);
  body->AddForce(Force, eng::ForceMode::Force);
  if (RandomTurque) TurqueForce = Randomised(TurqueForce);
  body->AddTorque(TurqueForce, eng::ForceMode::Force);
}
