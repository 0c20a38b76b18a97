/*
 * Switches the referenced object off on each enabling and does not switch it back on.
 */
#include "missions/HealthPngPenalOff.h"

#include "engine/core/Registry.h"

DH_COMPONENT(HealthPngPenalOff) { t.field("healtPN", &HealthPngPenalOff::healtPN).required(); }

void HealthPngPenalOff::OnEnable() {
  if (eng::GameObject* go = healtPN.get()) go->SetActive(false);
}
