#pragma once
// The weapon list the variant player controller fires through; the same as
// WeaponController (see WeaponList).
#include "aircombat/WeaponList.h"

class WeponSwitch final : public WeaponList {
};
