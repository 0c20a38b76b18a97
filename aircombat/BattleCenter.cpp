/*
 * Registers the battle area's marker with its one setting, FixedFloor.
 */
#include "aircombat/BattleCenter.h"

#include "engine/core/Registry.h"

DH_COMPONENT(BattleCenter) { t.field("FixedFloor", &BattleCenter::FixedFloor); }
