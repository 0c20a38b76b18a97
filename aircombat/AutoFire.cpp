#include "aircombat/AutoFire.h"

DH_COMPONENT(AutoFire) {
  FlightControls::Reflect(t);
  t.field("WeponSwitching", &AutoFire::WeponSwitching);
}

void AutoFire::Start() {
  FlightControls::Start();
  WeponSwitching = eng::Ref<WeponSwitch>(GetComponent<WeponSwitch>());
}
