/*
 * Adds the weapon switch to the shared controls; the base Start still has to run, as it sets the
 * mass.
 */
#include "aircombat/AutoFire.h"

#include "engine/physics/Rigidbody.h"

DH_COMPONENT(AutoFire) {
  FlightControls::Reflect(t);
  t.field("WeponSwitching", &AutoFire::WeponSwitching);
  t.needsOnObject<eng::Rigidbody>("a Rigidbody");  // it sets the body's mass
}

void AutoFire::Start() {
  FlightControls::Start();
  WeponSwitching = eng::Ref<WeponSwitch>(GetComponent<WeponSwitch>());
}
