/*
 * Registers OnDead under the name DamageManager sends at death.
 */
#include "aircombat/FlightOnDead.h"

#include "engine/core/Registry.h"

DH_COMPONENT(FlightOnDead) { t.method("OnDead", &FlightOnDead::OnDead); }
